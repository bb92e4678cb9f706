#include "platform/core/CObject.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

std::vector<const CRuntimeClass*>& Registry() {
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
    if (!className) return nullptr;
    std::lock_guard lock(RegistryMutex());
    // Latest registration first: a module loaded later sees its own class of a shared name.
    const auto& classes = Registry();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        if (std::strcmp((*it)->m_lpszClassName, className) == 0) return *it;
    if (std::strcmp(className, "CObject") == 0) return &CObject::classCObject;
    return nullptr;
}

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* cls) : m_class(cls) {
    std::lock_guard lock(RegistryMutex());
    Registry().push_back(cls);
}

CRuntimeClassRegistration::~CRuntimeClassRegistration() {
    std::lock_guard lock(RegistryMutex());
    std::erase(Registry(), m_class);
}
