#pragma once
// Run-time classes: the framework's type names, kind tests and creation by name, which archives,
// exceptions and module views rely on.

#include "platform/core/WinTypes.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    UINT m_wSchema;  // 0xFFFF for classes that are not serialisable
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object, or nullptr when the class is not dynamically creatable.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // The registered class of that name (names compare exactly), or nullptr. Device modules
    // define classes of the same name: within a module's scope (platform/core/ResourceScope.h)
    // that module's class is found first, then the program's and its libraries'; another
    // module's never. Outside every module's scope the program's and libraries' come first, then
    // those of the modules (the program creates the modules' data classes by name). The latest
    // registration wins among equals.
    static const CRuntimeClass* FromName(const char* className);
};

// Registers a run-time class with the process-wide registry while it is alive. `owner` names the
// device module that defines it (HERON_MODULE_NAME), nullptr for the program and its libraries.
class CRuntimeClassRegistration {
public:
    explicit CRuntimeClassRegistration(const CRuntimeClass* cls, const char* owner = nullptr);
    ~CRuntimeClassRegistration();
    CRuntimeClassRegistration(const CRuntimeClassRegistration&) = delete;
    CRuntimeClassRegistration& operator=(const CRuntimeClassRegistration&) = delete;

private:
    const CRuntimeClass* m_class;
};

namespace platform {
// The device module that defines `cls`, or that of its nearest base a module defines; nullptr
// when none does (a class of the program or a library).
const char* RuntimeClassOwner(const CRuntimeClass* cls);
}  // namespace platform

// Set by heron_module() for a module's own sources, so that its classes are registered as its.
#ifdef HERON_MODULE_NAME
#define HERON_RUNTIME_CLASS_OWNER HERON_MODULE_NAME
#else
#define HERON_RUNTIME_CLASS_OWNER nullptr
#endif

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* cls) const;
    virtual bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
    virtual void Serialize(CArchive& ar);

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

// In the class body: the run-time class and its accessor.
#define DECLARE_DYNAMIC(cls)                     \
public:                                          \
    static const CRuntimeClass class##cls;       \
    static const CRuntimeClass* GetThisClass() { \
        return &class##cls;                      \
    }                                            \
    const CRuntimeClass* GetRuntimeClass() const override;
#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls)       \
    static CObject* CreateObject();
#define DECLARE_SERIAL(cls) DECLARE_DYNCREATE(cls)

// In one source file. `name` is the class name the original system knows (archives and kind
// tests use it), so that a class inside a namespace keeps its plain name.
#define HERON_IMPLEMENT_RUNTIMECLASS(cls, name, base, schema, create)                  \
    const CRuntimeClass cls::class##cls = {name, schema, create, RUNTIME_CLASS(base)}; \
    const CRuntimeClass* cls::GetRuntimeClass() const {                                \
        return RUNTIME_CLASS(cls);                                                     \
    }                                                                                  \
    static const CRuntimeClassRegistration heronRegistration_##cls(RUNTIME_CLASS(cls), HERON_RUNTIME_CLASS_OWNER);
#define IMPLEMENT_DYNAMIC_NAMED(cls, name, base) HERON_IMPLEMENT_RUNTIMECLASS(cls, name, base, 0xFFFF, nullptr)
#define IMPLEMENT_DYNCREATE_NAMED(cls, name, base) \
    CObject* cls::CreateObject() {                 \
        return new cls;                            \
    }                                              \
    HERON_IMPLEMENT_RUNTIMECLASS(cls, name, base, 0xFFFF, cls::CreateObject)
#define IMPLEMENT_SERIAL_NAMED(cls, name, base, schema) \
    CObject* cls::CreateObject() {                      \
        return new cls;                                 \
    }                                                   \
    HERON_IMPLEMENT_RUNTIMECLASS(cls, name, base, schema, cls::CreateObject)
#define IMPLEMENT_DYNAMIC(cls, base) IMPLEMENT_DYNAMIC_NAMED(cls, #cls, base)
#define IMPLEMENT_DYNCREATE(cls, base) IMPLEMENT_DYNCREATE_NAMED(cls, #cls, base)
#define IMPLEMENT_SERIAL(cls, base, schema) IMPLEMENT_SERIAL_NAMED(cls, #cls, base, schema)
