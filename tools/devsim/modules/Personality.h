#pragma once
// Device personalities: what makes the simulator one device module's device. Each module's folder
// here defines one PersonalityRegistration at namespace scope, under the module's name, whose
// installer sets the identity and registers the module's own command letters on top of the
// shared ones.

#include <string>
#include <string_view>
#include <vector>

#include "tools/devsim/sim/DeviceSimulator.h"

namespace devsim {

using InstallPersonality = void (*)(DeviceSimulator& sim);

class PersonalityRegistration {
public:
    PersonalityRegistration(const char* name, InstallPersonality install);
    ~PersonalityRegistration();
    PersonalityRegistration(const PersonalityRegistration&) = delete;
    PersonalityRegistration& operator=(const PersonalityRegistration&) = delete;

private:
    const char* m_name;
};

// The installer of the personality of that name, or nullptr.
InstallPersonality FindPersonality(std::string_view name);
// Every personality's name, sorted.
std::vector<std::string> PersonalityNames();

}  // namespace devsim
