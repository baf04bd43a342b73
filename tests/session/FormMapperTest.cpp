// The form mapper drives every page controller in order and turns a failure into one message.
#include "FakePageController.h"

#include "log/ULog.h"
#include "log/UMemoryLogAppender.h"
#include "session/UConvertSessionFormMapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Three fakes, Source, Dest and Misc, share one call list and are registered in that order, so the
// list shows the order of calls. The memory appender keeps only error lines from the global log,
// and TearDown detaches it before the fixture member is destroyed.
class FormMapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"Source", "Dest", "Misc"}) {
            controllers.push_back(std::make_unique<TFakePageController>(QLatin1String(name), calls));
            mapper.AddController(controllers.back().get());
        }
        appender.SetThreshold(llError);
        TLog::Global()->AddAppender(&appender);
    }

    void TearDown() override { TLog::Global()->RemoveAppender(&appender); }

    QStringList calls;
    std::vector<std::unique_ptr<TFakePageController>> controllers;
    TConvertSessionFormMapper mapper;
    TMemoryLogAppender appender;
};

// Each operation comes with the single message a failure raises and the log line that must keep
// the original cause.
struct StepCase
{
    const char *operation;
    std::function<void(TConvertSessionFormMapper &)> run;
    const char *failure;
    const char *logged;
};

const StepCase kSteps[] = {
    {"Load", [](TConvertSessionFormMapper &m) { m.LoadAll(); }, "Can not load session",
     "[error]\tClass: TFakePageController.LoadSessionOptions, Dest broke"},
    {"Save", [](TConvertSessionFormMapper &m) { m.SaveAll(); }, "Can not save session",
     "[error]\tClass: TFakePageController.SaveSessionOptions, Dest broke"},
};

} // namespace

// With no failures each controller is called once, in registration order, and nothing reaches the
// error log.
TEST_F(FormMapperTest, EveryControllerInRegistrationOrder)
{
    for (const StepCase &step : kSteps) {
        calls.clear();
        step.run(mapper);
        const QString op = QLatin1String(step.operation);
        EXPECT_EQ(calls, QStringList({QStringLiteral("Source.") + op, QStringLiteral("Dest.") + op,
                                      QStringLiteral("Misc.") + op}));
    }
    EXPECT_TRUE(appender.GetText().isEmpty());
}

// Dest, the second controller, throws, so Source and Dest are called but Misc is not. The raised
// message is generic, while the log names the class, the method and the cause.
TEST_F(FormMapperTest, FailingControllerStopsWithOneMessageAndLogsItsCause)
{
    for (const StepCase &step : kSteps) {
        calls.clear();
        appender.Clear();
        controllers[1]->Fails = QLatin1String(step.operation);
        try {
            step.run(mapper);
            ADD_FAILURE() << step.operation << " did not fail";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QLatin1String(step.failure));
        }
        EXPECT_EQ(calls.size(), 2) << step.operation;
        EXPECT_TRUE(appender.GetText().contains(QLatin1String(step.logged))) << appender.GetText().toStdString();
    }
}

// All three are validated when every one is valid. Once Source is invalid, ValidateAll returns
// false without calling Dest or Misc.
TEST_F(FormMapperTest, ValidationStopsAtTheFirstFailure)
{
    EXPECT_TRUE(mapper.ValidateAll());
    EXPECT_EQ(calls.size(), 3);
    calls.clear();
    controllers[0]->Valid = false;
    EXPECT_FALSE(mapper.ValidateAll());
    EXPECT_EQ(calls, QStringList({QStringLiteral("Source.Validate")}));
}
