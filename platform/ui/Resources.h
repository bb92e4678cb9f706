#pragma once
// Numbered pictures of the resource chain: bitmaps, icons and cursors. Resource bytes are a
// picture file (BMP, PNG, GIF, JPEG, ICO, CUR) or a packed DIB (a bitmap header without the file
// header, as bitmap resources are stored). Icons and cursors loaded by number are shared: they
// live for the whole run, as the platform's shared icons do.

#include <vector>

#include "platform/core/ResourceChain.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/GdiTypes.h"

class QImage;

namespace platform::ui {

// Decodes resource bytes; false when they are no picture.
bool DecodePicture(const std::vector<BYTE>& bytes, QImage& out);
// The bytes of a numbered resource: from `module` when given, else through the chain.
const std::vector<BYTE>* FindResourceBytes(ResourceType type, UINT id, const ResourceModule* module = nullptr);

// nullptr when no module holds it.
HICON LoadIconResource(UINT id, const ResourceModule* module = nullptr);
// Also the standard cursors (IDC_ARROW, IDC_HAND, IDC_WAIT, ...).
HCURSOR LoadCursorResource(UINT id, const ResourceModule* module = nullptr);
// An icon the caller owns (DestroyIcon frees it).
HICON CreateIconFromImage(const QImage& image);
QImage IconImage(HICON icon);
// The resource number an icon or cursor was loaded from; 0 for others.
UINT IconResourceId(HICON icon);
UINT CursorResourceId(HCURSOR cursor);

// The cursor of the window under the pointer (what ::SetCursor does); returns the previous one.
HCURSOR ApplyCursor(HCURSOR cursor);
// The cursor last set by ApplyCursor (tests).
HCURSOR LastCursor();

}  // namespace platform::ui

BOOL DestroyIcon(HICON icon);
