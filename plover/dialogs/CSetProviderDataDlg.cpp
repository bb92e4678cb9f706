/*
 * Edits a provider's name, free text and logo, with a framed preview of the picture. The two texts
 * go through DoDataExchange, while OnBrowse and OnErase write m_logoPath at once. LoadPicture and
 * ReleasePicture keep m_picture, m_pictureLoaded and m_frame in step, and OnPaint draws from these
 * three. A browsed file is first loaded as a picture, then copied into the logo folder, and only
 * then does the path change.
 */
#include "plover/dialogs/CSetProviderDataDlg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/core/FileSystem.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"
#include "plover/dialogs/ValueDialogIds.h"

IMPLEMENT_DYNAMIC(CSetProviderDataDlg, CNTRDialog)

using namespace plover::dialogs;

namespace {

constexpr COLORREF kFrameColour = RGB(255, 212, 140);
constexpr const char16_t* kPictureExtensions = u"(*.bmp;*.gif;*.jpg)";

// `folder` joined with `name`: the platform's separator, whatever separator the folder ends with.
CString InFolder(CString folder, const CString& name) {
    while (!folder.IsEmpty() && (folder.Right(1) == u"/" || folder.Right(1) == u"\\"))
        folder = folder.Left(folder.GetLength() - 1);
    return folder + u"/" + name;
}

// Copies `source` (a path as the file dialog gives it) to `target`, creating the target's folder when it is missing:
// the copy is written beside the target and renamed over it only when complete, so that a failed copy leaves whatever
// was there.
bool CopyPicture(const CString& source, const CString& target) {
    const std::string from = source.ToUtf8();
    const std::string to = platform::MapPath(target).ToUtf8();
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(std::filesystem::path(to).parent_path(), error);
    if (error) return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string temp;
    // The temporary file is in the target's own folder because rename cannot cross file systems.
    const int out = platform::CreateTemporaryBeside(to, temp);
    if (out < 0) {
        ::close(in);
        return false;
    }
    // Gives the copy the mode of an ordinarily created file: a umask of 022 leaves 0644.
    bool ok = ::fchmod(out, 0666 & ~platform::CurrentUmask()) == 0;
    char buffer[65536];
    while (ok) {
        // A read of 0 is the end of the file and the only good way out of the loop; an interrupted
        // read is tried again.
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            // A write may take fewer bytes than asked, so the loop goes on from done. A write of 0
            // counts as failure, or the loop could spin.
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) done += w;
        }
    }
    // The calls stand before "&& ok" so that both run after a failure too. The data must be
    // flushed before the rename, or a crash could leave the new name on an incomplete file.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (ok) ok = std::rename(temp.c_str(), to.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new name is an entry in the folder, not in the file, so the folder is synced separately
    // once the rename is done.
    platform::SyncFolderOf(to);
    return true;
}

}  // namespace

CSetProviderDataDlg::CSetProviderDataDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {
    MapCommand(IDC_PD_BROWSE, &CSetProviderDataDlg::OnBrowse);
    MapCommand(IDC_PD_ERASE, &CSetProviderDataDlg::OnErase);
}

CSetProviderDataDlg::~CSetProviderDataDlg() = default;

// Equal sides, or a size of zero or less, keep the whole frame. For a picture 200 wide and 100
// high in a frame from 0 to 100, r is 0.5: top moves to 25, the height left is 75, and bottom
// moves up by 18 (from 18.75) to 82.
CRect CSetProviderDataDlg::FitFrame(const CRect& frame, int pictureWidth, int pictureHeight) {
    CRect fitted = frame;
    if (pictureWidth <= 0 || pictureHeight <= 0) return fitted;
    if (pictureHeight < pictureWidth) {
        const double r = static_cast<double>(pictureHeight) / pictureWidth;
        fitted.top += static_cast<int>((1 - r) * fitted.Height() / 2);
        fitted.bottom -= static_cast<int>((1 - r) * fitted.Height() / 2);
    } else if (pictureWidth < pictureHeight) {
        const double r = static_cast<double>(pictureWidth) / pictureHeight;
        fitted.left += static_cast<int>((1 - r) * fitted.Width() / 2);
        fitted.right -= static_cast<int>((1 - r) * fitted.Width() / 2);
    }
    return fitted;
}

// The logo path is not exchanged here, so it may have changed even when the dialog is cancelled;
// the caller must then ignore it.
void CSetProviderDataDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PD_NAME, m_providerName);
    DDX_Text(dx, IDC_PD_FREE_TEXT, m_freeText);
}

bool CSetProviderDataDlg::LoadPicture(const CString& path) {
    ReleasePicture();
    if (CWnd* frame = GetDlgItem(IDC_PD_FRAME)) {
        // The frame is measured afresh from the control at each load; otherwise each picture would
        // narrow the frame already fitted to the one before.
        frame->GetWindowRect(&m_frame);
        ScreenToClient(&m_frame);
    }
    // A chosen file's path is the system's own; a stored one may be written the original's way.
    if (path.IsEmpty() || (!m_picture.LoadFromFile(path) && !m_picture.LoadFromFile(platform::ResolvePath(path))))
        return false;
    m_pictureLoaded = true;
    BITMAP info{};
    m_picture.GetBitmap(&info);
    m_frame = FitFrame(m_frame, info.bmWidth, info.bmHeight);
    return true;
}

void CSetProviderDataDlg::ReleasePicture() {
    m_picture.DeleteObject();
    m_pictureLoaded = false;
}

BOOL CSetProviderDataDlg::OnInitDialog() {
    CNTRDialog::OnInitDialog();
    m_nameEdit.SubclassDlgItem(IDC_PD_NAME, this);
    m_freeTextEdit.SubclassDlgItem(IDC_PD_FREE_TEXT, this);
    // Must come before the button texts, as the browse button's label depends on m_pictureLoaded.
    LoadPicture(m_logoPath);
    SetDlgItemTextIDS(IDC_PD_GROUP, IDS_PROVIDER_DESCRIPTION);
    SetDlgItemTextIDS(IDC_PD_DESCRIPTION, IDS_PROVIDER_MENTION);
    SetDlgItemTextIDS(IDC_PD_LOGO_LABEL, IDS_PROVIDER_LOGO);
    SetDlgItemTextIDS(IDC_PD_BROWSE, m_pictureLoaded ? IDS_MODIFY : IDS_BROWSE);
    SetDlgItemTextIDS(IDC_PD_ERASE, IDS_ERASE);
    SetDlgItemTextIDS(IDC_PD_NAME_LABEL, IDS_NAME);
    SetDlgItemTextIDS(IDC_PD_ADDRESS_LABEL, IDS_ADDRESS);
    m_nameEdit.SetFocus();
    // FALSE keeps the focus just set; TRUE would let the dialog move it to its default control.
    return FALSE;
}

void CSetProviderDataDlg::OnPaint() {
    CPaintDC dc(this);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, kFrameColour);
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(WHITE_BRUSH);
    // Rectangle leaves out its right and bottom edges, so these offsets put the outline just
    // outside the picture area.
    dc.Rectangle(m_frame.left - 1, m_frame.top - 1, m_frame.right + 1, m_frame.bottom + 1);
    // The pen must be out of the device context before it is destroyed at the end of the method.
    dc.SelectObject(oldPen);
    if (oldBrush) dc.SelectObject(oldBrush);
    if (!m_pictureLoaded) return;
    BITMAP info{};
    m_picture.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_picture);
    const int oldMode = dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(m_frame.left, m_frame.top, m_frame.Width(), m_frame.Height(), &memory, 0, 0, info.bmWidth,
                  info.bmHeight, SRCCOPY);
    dc.SetStretchBltMode(oldMode);
    // Deselected so that ReleasePicture can delete the bitmap later: GDI does not delete one still
    // selected in a device context.
    memory.SelectObject(old);
}

void CSetProviderDataDlg::OnBrowse() {
    const CString filter = LoadText(IDS_ALL_PICTURES) + u" " + kPictureExtensions + u"|*.bmp;*.gif;*.jpg|";
    CFileDialog chooser(TRUE, kPictureExtensions, nullptr, OFN_EXPLORER, filter, this);
    if (chooser.DoModal() != IDOK) return;
    const CString chosen = chooser.GetPathName();
    const CString name = chooser.GetFileName();
    const CString target = InFolder(m_logoFolder, name);
    // A file that is not a picture changes nothing: the logo the path names stays shown.
    if (!LoadPicture(chosen)) {
        // The failed load has already released the old picture, so it must be loaded again.
        LoadPicture(m_logoPath);
        Invalidate();
        return;
    }
    // The copy goes into the logo folder under the chosen file's own name and nowhere else; a
    // copy that fails is told and the logo stays the one the path names.
    if (!platform::IsSafeName(name) || m_logoFolder.IsEmpty() || !CopyPicture(chosen, target)) {
        // The chosen picture is already loaded at this point, so a refusal has to bring the old
        // one back as well.
        CString message;
        message.Format(IDS_ACCESS_DENIED, target.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        LoadPicture(m_logoPath);
        Invalidate();
        return;
    }
    m_logoPath = target;
    Invalidate();
}

void CSetProviderDataDlg::OnErase() {
    // Only the path and the preview go; the picture file stays in the logo folder.
    m_logoPath.Empty();
    ReleasePicture();
    Invalidate();
}

void CSetProviderDataDlg::OnDestroy() {
    ReleasePicture();
    CNTRDialog::OnDestroy();
}
