/*
 * Turns numbered resource bytes into icons and cursors and hands out pointers to them. A load
 * finds the module that holds the number, looks in a map keyed by module serial and number, and
 * decodes the bytes only on a miss. Entries that decoded stay in the maps, so their pointers
 * remain valid and repeated loads return the same one. Icons made from an image stay outside the
 * maps and belong to the caller. ApplyCursor puts a cursor on the widget under the pointer and
 * remembers it.
 */
#include "platform/ui/Resources.h"

#include <QBuffer>
#include <QCursor>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/ui/UiConstants.h"
#include "platform/ui/detail/WindowBase.h"

namespace platform::ui::detail {

struct IconData {
    QImage image;
    UINT resourceId = 0;
    // True for icons owned by g_icons; DestroyIcon refuses those.
    bool shared = false;
};

struct CursorData {
    QCursor cursor;
    UINT resourceId = 0;
};

}  // namespace platform::ui::detail

namespace platform::ui {
namespace {

using detail::CursorData;
using detail::IconData;

// Held from lookup through decoding to insertion, so two threads cannot fill or erase the same
// slot at once.
std::mutex g_lock;
// By the holding module's serial, not its address: a module unloaded and another loaded at the
// same address must not find the first one's pictures.
std::map<std::pair<std::uint64_t, UINT>, std::unique_ptr<IconData>> g_icons;
std::map<std::pair<std::uint64_t, UINT>, std::unique_ptr<CursorData>> g_cursors;
HCURSOR g_lastCursor = nullptr;

// A packed DIB gets the file header a BMP reader wants. Empty when the bytes are too short for
// the header they announce.
std::vector<BYTE> WithFileHeader(const std::vector<BYTE>& dib) {
    // Reads four bytes unchecked: the caller must pass at least that many, as DecodePicture does.
    DWORD headerSize = 0;
    std::memcpy(&headerSize, dib.data(), 4);
    // The 12-byte minimum covers the core header's bit count at bytes 10 and 11; longer headers
    // are covered by their own announced size.
    if (dib.size() < headerSize || dib.size() < 12) return {};
    WORD bits = 0;
    DWORD colours = 0;
    DWORD masks = 0;
    DWORD entry = 4;
    if (headerSize == 12) {
        // The old core header: 16-bit sizes, the bit count at 10, three-byte palette entries.
        std::memcpy(&bits, dib.data() + 10, 2);
        entry = 3;
    } else {
        if (headerSize < 40) return {};
        std::memcpy(&bits, dib.data() + 14, 2);
        DWORD compression = 0;
        std::memcpy(&compression, dib.data() + 16, 4);
        std::memcpy(&colours, dib.data() + 32, 4);
        // Only a 40-byte header has the three 4-byte colour masks after it; the longer headers
        // hold them inside.
        if (compression == 3 && headerSize == 40) masks = 12;  // BI_BITFIELDS
    }
    // A count of zero means the full palette for the depth: 4 bits give 16 entries, 8 bits give
    // 256. Above 8 bits zero means no palette.
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    // A palette cannot be larger than what follows the header.
    if (colours > (dib.size() - headerSize) / entry) colours = static_cast<DWORD>((dib.size() - headerSize) / entry);
    std::vector<BYTE> file(14 + dib.size());
    file[0] = 'B';
    file[1] = 'M';
    const DWORD size = static_cast<DWORD>(file.size());
    // Where the pixels start, counted from the file's beginning. A 40-byte header with 8 bits and
    // a full palette gives 14 + 40 + 0 + 256 * 4 = 1078; a core header gives 14 + 12 + 256 * 3 =
    // 794.
    const DWORD offset = 14 + headerSize + masks + colours * entry;
    std::memcpy(&file[2], &size, 4);
    std::memcpy(&file[10], &offset, 4);
    std::memcpy(&file[14], dib.data(), dib.size());
    return file;
}

Qt::CursorShape StandardShape(UINT id, bool* known) {
    *known = true;
    switch (id) {
        case IDC_ARROW:
            return Qt::ArrowCursor;
        case IDC_IBEAM:
            return Qt::IBeamCursor;
        case IDC_WAIT:
            return Qt::WaitCursor;
        case IDC_CROSS:
            return Qt::CrossCursor;
        case IDC_SIZEWE:
            return Qt::SizeHorCursor;
        case IDC_SIZENS:
            return Qt::SizeVerCursor;
        case IDC_SIZEALL:
            return Qt::SizeAllCursor;
        case IDC_NO:
            return Qt::ForbiddenCursor;
        case IDC_HAND:
            return Qt::PointingHandCursor;
        case IDC_APPSTARTING:
            return Qt::BusyCursor;
        default:
            *known = false;
            return Qt::ArrowCursor;
    }
}

}  // namespace

bool DecodePicture(const std::vector<BYTE>& bytes, QImage& out) {
    if (bytes.size() < 4) return false;
    DWORD first = 0;
    std::memcpy(&first, bytes.data(), 4);
    // The first four bytes of a packed DIB are its header size, which tells it from a picture
    // file. If the BMP reader refuses the bytes, they still go through detection by content below.
    if ((first == 40 || first == 108 || first == 124 || first == 12) && bytes.size() > first) {
        const std::vector<BYTE> file = WithFileHeader(bytes);
        if (!file.empty() && out.loadFromData(file.data(), static_cast<int>(file.size()), "BMP")) return true;
    }
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    out = reader.read();
    return !out.isNull();
}

const std::vector<BYTE>* FindResourceBytes(ResourceType type, UINT id, const ResourceModule* module) {
    if (module) return module->FindData(type, id);
    return ResourceChain::Instance().FindData(type, id);
}

HICON LoadIconResource(UINT id, const ResourceModule* module) {
    const ResourceModule* holder = module;
    // The holder is settled before the lookup, so a load through the chain and one naming the same
    // module share an entry.
    if (!holder) holder = ResourceChain::Instance().FindHolder(ResourceType::Icon, id);
    if (!holder) return nullptr;
    std::lock_guard g(g_lock);
    // Indexing inserts an empty slot on a miss. A failed decode must erase it and return at once,
    // since the reference is dead by then; the next call tries again.
    auto& slot = g_icons[{holder->Serial(), id}];
    if (!slot) {
        const std::vector<BYTE>* bytes = holder->FindData(ResourceType::Icon, id);
        QImage image;
        if (!bytes || !DecodePicture(*bytes, image)) {
            g_icons.erase({holder->Serial(), id});
            return nullptr;
        }
        slot = std::make_unique<IconData>();
        slot->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        slot->resourceId = id;
        slot->shared = true;
    }
    return slot.get();
}

HCURSOR LoadCursorResource(UINT id, const ResourceModule* module) {
    bool standard = false;
    const Qt::CursorShape shape = StandardShape(id, &standard);
    // Standard numbers win even when a module is given, and are kept under serial 0.
    const ResourceModule* holder = standard ? nullptr : module;
    if (!standard && !holder) holder = ResourceChain::Instance().FindHolder(ResourceType::Cursor, id);
    if (!standard && !holder) return nullptr;
    std::lock_guard g(g_lock);
    auto& slot = g_cursors[{holder ? holder->Serial() : 0, id}];
    if (!slot) {
        auto c = std::make_unique<CursorData>();
        c->resourceId = id;
        if (standard) {
            c->cursor = QCursor(shape);
        } else {
            const std::vector<BYTE>* bytes = holder->FindData(ResourceType::Cursor, id);
            QImage image;
            if (!bytes || !DecodePicture(*bytes, image)) {
                g_cursors.erase({holder->Serial(), id});
                return nullptr;
            }
            // A cursor file carries its hot spot at bytes 10-13 of its directory entry.
            int hx = 0, hy = 0;
            // Type 2 in bytes 2 and 3 marks a cursor file. Its hot spot is little-endian: bytes 5,
            // 0 give 5. Other pictures keep the top-left corner.
            if (bytes->size() > 14 && (*bytes)[2] == 2 && (*bytes)[3] == 0) {
                hx = (*bytes)[10] | ((*bytes)[11] << 8);
                hy = (*bytes)[12] | ((*bytes)[13] << 8);
            }
            c->cursor = QCursor(QPixmap::fromImage(image), hx, hy);
        }
        slot = std::move(c);
    }
    return slot.get();
}

HICON CreateIconFromImage(const QImage& image) {
    if (image.isNull()) return nullptr;
    auto* icon = new IconData;
    icon->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return icon;
}

QImage IconImage(HICON icon) {
    return icon ? icon->image : QImage();
}
UINT IconResourceId(HICON icon) {
    return icon ? icon->resourceId : 0;
}
UINT CursorResourceId(HCURSOR cursor) {
    return cursor ? cursor->resourceId : 0;
}

HCURSOR ApplyCursor(HCURSOR cursor) {
    const HCURSOR old = g_lastCursor;
    // Remembered even when no window of ours is under the pointer, so the next call returns it as
    // the previous cursor.
    g_lastCursor = cursor;
    QWidget* target = detail::CursorWidget();
    if (detail::WindowBase* w = detail::WindowBase::FromWidget(target)) {
        if (cursor)
            target->setCursor(cursor->cursor);
        else
            target->setCursor(Qt::BlankCursor);
        w->cursorSet = true;
        w->cursorSetNow = true;
    }
    return old;
}

HCURSOR LastCursor() {
    return g_lastCursor;
}

}  // namespace platform::ui

BOOL DestroyIcon(HICON icon) {
    // A shared icon is owned by its map entry; deleting it here would leave that entry dangling.
    if (!icon || icon->shared) return FALSE;
    delete icon;
    return TRUE;
}
