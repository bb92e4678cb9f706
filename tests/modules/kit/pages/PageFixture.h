#pragma once
// What the real-time and sampling page tests of every module share: a scratch data folder (where
// "DATA" and "ACQ_AUTO.INI" go), the module's data object, the stand-in device view, the
// record-name dialog answered as a user would, the files of a recording read back, and the page
// made, fed and recorded from as the device view does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/CDlgEdit.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "platform/ui/CDialog.h"
#include "tests/modules/kit/pages/PageHost.h"
#include "tests/support/TestDriver.h"

namespace pages_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many pixels of `rect` in `image` are of colour `rgb`.
inline int CountColour(const QImage& image, const CRect& rect, QRgb rgb) {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if ((image.pixelColor(x, y).rgb() & 0xFFFFFF) == rgb) ++n;
    return n;
}

template <class DataObject>
class PageFixtureOf : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        char pattern[] = "/tmp/heron-pages-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        ::setenv("HERON_DATA_DIR", m_root.c_str(), 1);
        m_data.CurrentSettings().SetPatientReference(u"PAT-01");
        ASSERT_TRUE(m_host.Make());
    }
    void TearDown() override {
        ::unsetenv("HERON_DATA_DIR");
        fs::remove_all(m_root);
    }
    fs::path Data() const { return m_root / "DATA"; }
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        if (fs::exists(Data()))
            for (const auto& e : fs::directory_iterator(Data())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The next record-name dialog: its proposal checked, `name` typed over it, OK (or Cancel).
    void AnswerName(const CString& name, bool ok = true, CString* proposal = nullptr) {
        m_driver.OnNextDialog([this, name, ok, proposal](CDialog& d) {
            auto& prompt = static_cast<CDlgEdit&>(d);
            if (proposal) *proposal = prompt.m_edit.GetWindowTextString();
            prompt.m_edit.SetWindowText(name);
            m_driver.ClickDlgItem(&d, ok ? IDOK : IDCANCEL);
        });
    }
    CString Value(const std::string& file, const char16_t* section, const char16_t* key) const {
        char16_t buffer[128] = {};
        GetPrivateProfileString(section, key, u"?", buffer, 128, CString::FromUtf8((Data() / file).string()));
        return CString(buffer);
    }

    // The keys of a descriptor as the table gives them ("?" for a key that must be absent).
    struct Key {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    };
    void ExpectKeys(const std::string& file, std::initializer_list<Key> keys) const {
        for (const Key& k : keys)
            EXPECT_EQ(Value(file, k.section, k.key), CString(k.value))
                << CString(k.section).ToUtf8() << "/" << CString(k.key).ToUtf8();
    }

    platform::ui::TestDriver m_driver;
    fs::path m_root;
    DataObject m_data;
    PageHost m_host;
};

// A page of the module in the stand-in view, destroyed before the scratch folder goes.
template <class DataObject, class PageClass>
class PageTestOf : public PageFixtureOf<DataObject> {
protected:
    void TearDown() override {
        if (m_page && m_page->GetSafeHwnd()) m_page->DestroyWindow();
        m_page.reset();
        PageFixtureOf<DataObject>::TearDown();
    }
    // The page made as the device view makes it, covering the view and fed from its stream
    // buffer: `visible` made shown and refreshed (the real-time page), else shown once made (the
    // sampling page, whose buttons follow the stream flag it was given).
    void Show(std::unique_ptr<PageClass> page, const char16_t* name, UINT id, bool visible) {
        m_page = std::move(page);
        ASSERT_TRUE(m_page->Create(nullptr, name, WS_CHILD | (visible ? WS_VISIBLE : 0), CRect(), &this->m_host, id));
        m_page->MoveWindow(0, 0, 915, 630);
        if (visible)
            m_page->InitPage();
        else
            m_page->ShowWindow(SW_SHOW);
        m_page->SetStreamBuffer(&this->m_host.buffer);
        m_page->UpdateWindow();
        this->m_driver.Pump();
    }
    void Feed(const std::vector<BYTE>& bytes) { this->m_host.Feed(*m_page, bytes); }
    // A recording started by hand under `name`.
    void StartByHand(const CString& name) {
        this->AnswerName(name);
        this->m_driver.Click(&m_page->StartButton());
        this->m_driver.Pump();
    }
    // Stop, and the question answered.
    void StopWith(int answer) {
        this->m_driver.QueueBoxAnswer(answer);
        this->m_driver.Click(&m_page->StopButton());
        this->m_driver.Pump();
    }

    std::unique_ptr<PageClass> m_page;
};

}  // namespace pages_test
