/*
 * Keeps the process-wide list of run-time classes and answers kind tests and lookups by name from
 * it. Static registration objects add their class when they are built and take it out when they
 * are destroyed, so the list follows the loading and unloading of code. Each access to the list
 * holds one mutex; kind tests need no lock, as they only follow the base pointers.
 */
#include "platform/core/CObject.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/ResourceScope.h"

namespace {

// A local static, like the list below, so that it exists as soon as the first registration needs
// it, whatever order the source files are initialised in.
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

struct Registered {
    const CRuntimeClass* cls;
    const char* owner;  // ModuleScopeName, or nullptr
};

std::vector<Registered>& Registry() {
    static std::vector<Registered> classes;
    return classes;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// A class counts as derived from itself; a null base gives false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
    if (!className) return nullptr;
    const char* scope = platform::CurrentResourceScope();
    std::lock_guard lock(RegistryMutex());
    const auto& classes = Registry();
    // Entries are appended, so walking from the back meets the newest first.
    const auto find = [&](auto&& ownerFits) -> const CRuntimeClass* {
        for (auto it = classes.rbegin(); it != classes.rend(); ++it)
            if (ownerFits(it->owner) && std::strcmp(it->cls->m_lpszClassName, className) == 0) return it->cls;
        return nullptr;
    };
    // Owner names are interned, so pointers compare.
    if (scope)
        if (const auto* own = find([scope](const char* owner) { return owner == scope; })) return own;
    if (const auto* shared = find([](const char* owner) { return owner == nullptr; })) return shared;
    if (!scope)
        if (const auto* any = find([](const char*) { return true; })) return any;
    // CObject has no registration object, so its name is answered by hand.
    if (std::strcmp(className, "CObject") == 0) return &CObject::classCObject;
    return nullptr;
}

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* cls, const char* owner) : m_class(cls) {
    // The interned pointer is stored, which FromName relies on when it compares owners.
    const char* name = platform::ModuleScopeName(owner);
    std::lock_guard lock(RegistryMutex());
    Registry().push_back({cls, name});
}

CRuntimeClassRegistration::~CRuntimeClassRegistration() {
    std::lock_guard lock(RegistryMutex());
    std::erase_if(Registry(), [this](const Registered& r) { return r.cls == m_class; });
}

namespace platform {

const char* RuntimeClassOwner(const CRuntimeClass* cls) {
    std::lock_guard lock(RegistryMutex());
    for (; cls; cls = cls->m_pBaseClass)
        for (const Registered& r : Registry())
            if (r.cls == cls && r.owner) return r.owner;
    return nullptr;
}

}  // namespace platform
