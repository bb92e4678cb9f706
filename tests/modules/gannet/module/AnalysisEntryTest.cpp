// The analysis view as the program gets it: the plug-in loaded by path, the class its analysis
// entry hands out made into the frame's view, a data object of the module made by its class name
// and filled from a memory card's image, shown, and the view's answers to the frame's questions.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/base/HeronMessages.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/CObject.h"
#include "platform/core/Module.h"
#include "platform/ui/Application.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "plover/model/CPPCData.h"
#include "tests/modules/gannet/data/DataImages.h"
#include "tests/support/TestDriver.h"

namespace {

using InitEntry = int (*)(CRuntimeClass**);

struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingFrame : public CFrameWnd {
public:
    RecordingFrame() {
        AddMessage(UM_SET_DEVICE_TASKS, [this](WPARAM w, LPARAM l) {
            heard.push_back({UM_SET_DEVICE_TASKS, w, l});
            return LRESULT(0);
        });
    }
    ~RecordingFrame() override { AfxSetMainWnd(nullptr); }
    std::vector<Heard> heard;
};

TEST(GannetAnalysisEntry, TheViewItHandsOutShowsTheModulesDataInTheProgramsFrame) {
    platform::ui::EnsureApplication();
    heron::RegisterStringTable();
    platform::ui::TestDriver driver;
    HMODULE module = LoadLibrary(CString(HERON_GANNET_PLUGIN));
    ASSERT_NE(module, nullptr) << platform::LastModuleError();
    {
        const auto init = reinterpret_cast<InitEntry>(GetProcAddress(module, "InitDllAnalysis"));
        ASSERT_NE(init, nullptr);
        CRuntimeClass* viewClass = nullptr;
        ASSERT_EQ(init(&viewClass), 0);
        ASSERT_NE(viewClass, nullptr);

        auto* frame = new RecordingFrame;
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        ASSERT_TRUE(frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0,
                                  &context));
        AfxSetMainWnd(frame);
        frame->InitialUpdateFrame(nullptr, TRUE);
        CView* view = frame->GetActiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->GetRuntimeClass()->m_lpszClassName, "CTernAutoAnalysis");

        // The program makes the module's data object by its class name, as its data factory does.
        const CRuntimeClass* dataClass = CRuntimeClass::FromName("CTernAutoData");
        ASSERT_NE(dataClass, nullptr);
        std::unique_ptr<CObject> object(dataClass->CreateObject());
        auto* data = dynamic_cast<CPPCData*>(object.get());
        ASSERT_NE(data, nullptr);
        const gannet_test::Bytes card =
            gannet_test::MakeCard(3, 3, gannet_test::SessionRecord(gannet_test::kHeaderV0, gannet_test::kRecords3));
        CByteArray image;
        image.SetSize(static_cast<INT_PTR>(card.size()));
        std::copy(card.begin(), card.end(), image.GetData());
        data->SetRawData(image);
        ASSERT_EQ(data->SortSessionFromDLD(), 0);
        ASSERT_EQ(data->GetSessionCount(), 1);

        EXPECT_EQ(view->SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(data), 0), 0);
        driver.Pump();
        ASSERT_FALSE(frame->heard.empty());
        EXPECT_EQ(frame->heard.back().wParam, 2470u);
        EXPECT_EQ(frame->heard.back().lParam, 961);
        EXPECT_EQ(view->SendMessage(UM_CLOSE_INFO, 0, 0), 0);
        EXPECT_EQ(view->SendMessage(UM_STOP_DOWNLOAD, UM_TASK_PATIENTS, 0), 0);
        EXPECT_EQ(view->SendMessage(UM_GO_BACK, 0, 0), 3);

        // The module's objects go before the module.
        frame->DestroyWindow();
        driver.Pump();
        object.reset();
    }
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
