#pragma once
// The Common library's start-up. When the library is loaded it joins its resource module to the
// resource chain (so that its bitmaps and dialog templates are found by number) and builds its
// static objects in a fixed order; when it is unloaded it takes them down in the reverse order
// and leaves the chain.
//
// The static objects, in the order of the start-up:
//   1. the period combo box's current language (empty text),
//   2. the period combo box's list of all period labels (empty),
//   3. the library's PDF options (defaults, then the saved options),
//   4. the language button's picture folder (empty text).
// Their owners hand their construction and destruction to the start-up with RegisterLibraryStatic
// from their own load-time initialisation. What is registered when the start-up runs is built in
// the order above; an owner whose initialisation runs after the start-up's (the order of the
// library's source files decides) is built at its registration, still during the library's load.
// Shut-down takes them down in the reverse order of building.

#include <array>
#include <cstddef>

#include "platform/core/ResourceChain.h"
#include "platform/core/WinTypes.h"

// The library's own resource module, from which the other libraries and the program load the
// library's bitmaps and dialog templates.
const platform::ResourceModule* GetGraphicsHINSTANCE();

// The interface language, told by the program whenever it loads its settings or the language
// changes. Nothing draws by it yet; 0 until set.
void SetGraphicsNTRLanguage(WORD language);
WORD GetGraphicsNTRLanguage();

namespace common {

// The library's resource module, to which the owners of its bitmaps and templates add them while
// the library loads (before anything is looked up through it).
platform::ResourceTable& CommonResources();

enum class LibraryStatic {
    ComboPeriodCurrentLanguage,
    ComboPeriodAllLabels,
    PDFOptions,
    LanguageButtonBmpFilesPath,
    Count,
};

// Hands the construction and destruction of one static object to the library's start-up;
// either may be null. A second registration of the same object is ignored.
void RegisterLibraryStatic(LibraryStatic which, void (*construct)(), void (*destroy)());

// Whether the library's start-up has run and its shut-down has not.
bool IsLibraryLoaded();

// The ordered building and taking down of the static objects; the library keeps one.
class LibraryStatics {
public:
    void Register(LibraryStatic which, void (*construct)(), void (*destroy)());
    // Builds what is registered, in order; later registrations are built at once.
    void Load();
    // Takes down what was built, in the reverse order of building.
    void Unload();
    bool IsLoaded() const { return m_loaded; }

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(LibraryStatic::Count);
    struct Slot {
        void (*construct)() = nullptr;
        void (*destroy)() = nullptr;
        bool registered = false;
        bool built = false;
    };
    void BuildPending();

    std::array<Slot, kCount> m_slots{};
    std::array<std::size_t, kCount> m_buildOrder{};
    std::size_t m_builtCount = 0;
    bool m_loaded = false;
};

}  // namespace common
