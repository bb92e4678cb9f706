#pragma once
// The link layer's name for the table of the link settings file, which it shares with every
// other reader and writer of the file.

#include "common/base/LinkSettingsFile.h"

namespace wren {
namespace settings = common::linksettings;
}
