#pragma once
// One place for the pictures and documents that tests make for a person to look at. With
// HERON_SHOT_DIR set, each is written into that folder and kept there: the gallery. Without it,
// they go into a private temporary folder that is removed when the test program ends.

#include <string>
#include <string_view>

class QImage;

namespace shots {

// Whether HERON_SHOT_DIR names a folder to keep them in.
bool Keeping();

// Where to write the picture or document `name`, a file name with its extension that no other
// test uses; the folder exists.
std::string Path(std::string_view name);

// Writes `image` as the PNG picture `name`; false when it cannot be written.
bool Save(const QImage& image, std::string_view name);

// When keeping, copies every PDF document under `folder` (a test's own scratch folder, about to
// be removed) into the gallery, named after the running test and the document.
void KeepDocuments(const std::string& folder);

}  // namespace shots
