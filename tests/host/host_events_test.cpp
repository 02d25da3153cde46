// The in-memory host's events about commands, documents and the camera, its custom events, and
// check-box commands, driven through the host API.
#include "Core/Utils.h"
#include "sim/SimApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace adsk;
using core::Ptr;

namespace {

/// Records each event as "<event> <command id> while <active command>".
struct CommandEventRecorder : core::ApplicationCommandEventHandler {
    // The log is held by reference because several recorders write to the same vector, which is
    // what makes the order between their events visible. It has to outlive the recorder.
    CommandEventRecorder(std::vector<std::string>& log, const Ptr<core::UserInterface>& ui)
        : log(log), ui(ui) {}
    void notify(const Ptr<core::ApplicationCommandEventArgs>& args) override {
        // The active command is read while the event is being handled, so the entry shows the
        // host's state at that moment and not the one after the run.
        log.push_back(args->firingEvent()->name() + " " + args->commandId() + " while " +
                      ui->activeCommand());
        // A reason is stored for starting events as well, so entry n belongs to the n-th event
        // this recorder received. The log can't be indexed alike when another recorder also writes
        // to it.
        reasons.push_back(args->terminationReason());
        // The answer has to be given inside the handler, since the host decides whether to go on
        // once its starting handlers have returned.
        if (cancel_id == args->commandId()) {
            args->isCanceled(true);
        }
    }
    std::vector<std::string>& log;
    Ptr<core::UserInterface> ui;
    std::vector<core::CommandTerminationReason> reasons;
    // Id of the command to refuse. A test sets it just before the start that is meant to fail, so
    // earlier commands run normally.
    std::string cancel_id;
};

struct CreatedRecorder : core::CommandCreatedEventHandler {
    CreatedRecorder(std::vector<std::string>& log, const Ptr<core::UserInterface>& ui)
        : log(log), ui(ui) {}
    void notify(const Ptr<core::CommandCreatedEventArgs>& args) override {
        // Null for a button, whose control definition is of another class; the entry then ends
        // after the active command.
        Ptr<core::CheckBoxControlDefinition> box =
            args->command()->parentCommandDefinition()->controlDefinition();
        std::string checked;
        if (box) {
            // Reads the box at the time of creation, which shows whether the host changed the
            // state before or after making the command.
            checked = box->isChecked() ? ", checked" : ", unchecked";
        }
        log.push_back("created while " + ui->activeCommand() + checked);
    }
    std::vector<std::string>& log;
    Ptr<core::UserInterface> ui;
};

// Keeps the thread of each call beside its text, so that a test can tell the thread that fires an
// event from the one that handles it.
struct CustomRecorder : core::CustomEventHandler {
    void notify(const Ptr<core::CustomEventArgs>& args) override {
        infos.push_back(args->additionalInfo());
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> infos;
    std::vector<std::thread::id> threads;
};

class HostEventsTest : public ::testing::Test {
protected:
    // Must stay the first member. Members are initialised in order of declaration, and the next
    // one asks for the installed application. Destruction runs in reverse, so the handles below
    // are released before the application goes.
    sim::InstalledApplication app;
    Ptr<core::Application> application = core::Application::get();
    Ptr<core::UserInterface> ui = application->userInterface();
    std::vector<std::string> log;
};

// One log takes the entries of both recorders, and the comparison at the end checks the order of
// all events across four commands.
TEST_F(HostEventsTest, EveryCommandStartsAndTerminatesAroundItsRunAndSelectRunsOtherwise) {
    CommandEventRecorder recorder(log, ui);
    ASSERT_TRUE(ui->commandStarting()->add(&recorder));
    ASSERT_TRUE(ui->commandTerminated()->add(&recorder));
    auto definition = ui->commandDefinitions()->addButtonDefinition("mine", "Mine", "", "");
    CreatedRecorder created(log, ui);
    definition->commandCreated()->add(&created);
    // click looks for a control, so the definition has to be placed somewhere before it can be
    // clicked.
    ui->toolbars()->itemById("QAT")->controls()->addCommand(definition, "", true);
    EXPECT_EQ(ui->activeCommand(), "SelectCommand");

    app->user_interface_->click("mine");
    app->user_interface_->edit("ExtrudeCommand");
    // Unlike click and edit, start_command leaves the command open until end_command is called.
    // The active command is copied in between, because ending it makes SelectCommand active again.
    ASSERT_TRUE(app->user_interface_->start_command("FilletCommand")); // its dialog opens
    const std::string while_open = ui->activeCommand();
    app->user_interface_->end_command(core::CancelledTerminationReason);
    // A refused start returns false. It has fired its starting event but gets no terminated one,
    // which is why the log ends with ShellCommand starting.
    recorder.cancel_id = "ShellCommand";
    EXPECT_FALSE(app->user_interface_->start_command("ShellCommand"));

    EXPECT_EQ(while_open, "FilletCommand");
    EXPECT_EQ(ui->activeCommand(), "SelectCommand");
    // Starting fires before the new command becomes active and terminated after it has given way,
    // so both find SelectCommand. Only the created event finds "mine" active.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "OnCommandStarting mine while SelectCommand",
                       "created while mine",
                       "OnCommandTerminated mine while SelectCommand",
                       "OnCommandStarting ExtrudeCommand while SelectCommand",
                       "OnCommandTerminated ExtrudeCommand while SelectCommand",
                       "OnCommandStarting FilletCommand while SelectCommand",
                       "OnCommandTerminated FilletCommand while SelectCommand",
                       "OnCommandStarting ShellCommand while SelectCommand",
                   }));
    // The recorder sees two events per completed command: 0 and 1 for "mine", 2 and 3 for
    // ExtrudeCommand, 4 and 5 for FilletCommand. The odd entries are the terminations.
    EXPECT_EQ(recorder.reasons[1], core::CompletedTerminationReason);
    EXPECT_EQ(recorder.reasons[5], core::CancelledTerminationReason);
}

TEST_F(HostEventsTest, ACheckBoxIsToggledByAClickAndRunsItsCommandWhenSetOrClicked) {
    auto definitions = ui->commandDefinitions();
    auto definition = definitions->addCheckBoxDefinition("live", "Live", "Tip", true);
    ASSERT_TRUE(definition);
    // A taken id and an id with a space both give a null definition, not an exception.
    EXPECT_FALSE(definitions->addCheckBoxDefinition("live", "Again", "", false));
    EXPECT_FALSE(definitions->addCheckBoxDefinition("has space", "Bad", "", false));
    Ptr<core::CheckBoxControlDefinition> box = definition->controlDefinition();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    Ptr<core::CheckBoxControlDefinition> button =
        definitions->addButtonDefinition("button", "Button", "", "")->controlDefinition();
    EXPECT_FALSE(button) << "a button's control is no check box";
    CreatedRecorder created(log, ui);
    definition->commandCreated()->add(&created);
    ui->workspaces()
        ->itemById("FusionRenderEnvironment")
        ->toolbarPanels()
        ->itemById("RenderPanel")
        ->controls()
        ->addCommand(definition, "", true);

    // The log entry "created while live, unchecked" shows the order: the click first flips the box
    // from its initial true and then creates the command.
    app->user_interface_->click("live");
    EXPECT_FALSE(box->isChecked());
    // The overload with an argument sets the state, and here it also runs the command, as a click
    // would. An add-in that sets its own box must expect its created handler to be called.
    EXPECT_TRUE(box->isChecked(true));
    EXPECT_TRUE(box->isChecked());
    // The handle `box` keeps the control definition usable after the definition is deleted.
    // Setting it once more must add no third entry to the log.
    definition->deleteMe();
    box->isChecked(false);

    EXPECT_EQ(log, (std::vector<std::string>{"created while live, unchecked",
                                             "created while live, checked"}))
        << "a deleted definition runs nothing";
}

TEST_F(HostEventsTest, CustomEventsFromAnyThreadWaitForTheIdleHostAndGoOutInOrder) {
    Ptr<core::CustomEvent> event = application->registerCustomEvent("myEvent");
    ASSERT_TRUE(event);
    EXPECT_FALSE(application->registerCustomEvent("myEvent")) << "ids are unique";
    CustomRecorder recorder;
    ASSERT_TRUE(event->add(&recorder));
    // An unknown id is reported by the return value, and nothing is queued.
    EXPECT_FALSE(application->fireCustomEvent("otherEvent")) << "not registered";

    std::thread worker([&] {
        application->fireCustomEvent("myEvent", "first");
        application->fireCustomEvent("myEvent", "second");
    });
    // Joining first makes sure that both events are queued and that no other thread is running
    // when the recorder is read.
    worker.join();
    EXPECT_TRUE(recorder.infos.empty()) << "queued until the host is idle";
    // One millisecond is enough, as the events are already waiting.
    app->idle_for(std::chrono::milliseconds(1));
    EXPECT_EQ(recorder.infos, (std::vector<std::string>{"first", "second"}));
    // The handler ran on the thread that called idle_for and not on the worker that fired the
    // event. Handlers may therefore use the host API as main-thread code does.
    EXPECT_EQ(recorder.threads.back(), std::this_thread::get_id());

    // doEvents delivers them as well.
    application->fireCustomEvent("myEvent", "third");
    adsk::doEvents();
    EXPECT_EQ(recorder.infos.size(), 3u);

    // An event fired and then unregistered is never handled, and its id can be registered again.
    application->fireCustomEvent("myEvent", "dropped");
    // Unregistering drops what is still queued: the delivery below handles 0 events and the
    // recorder stays at three. A second call returns false because the id is no longer known.
    EXPECT_TRUE(application->unregisterCustomEvent("myEvent"));
    EXPECT_FALSE(application->unregisterCustomEvent("myEvent"));
    EXPECT_EQ(app->deliver_custom_events(), 0u);
    EXPECT_EQ(recorder.infos.size(), 3u);
    EXPECT_FALSE(event->remove(&recorder)) << "unregistering let go of the handlers";
    EXPECT_TRUE(application->registerCustomEvent("myEvent"));
}

TEST_F(HostEventsTest, IdleForHandlesAnEventFiredWhileItWaits) {
    Ptr<core::CustomEvent> event = application->registerCustomEvent("late");
    CustomRecorder recorder;
    event->add(&recorder);
    std::thread worker([&] {
        // The worker fires after 20 ms, well inside the 500 ms the host idles, which leaves room
        // for a slow machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        application->fireCustomEvent("late", "x");
    });
    // Returns at the end of the time however soon the event came.
    app->idle_for(std::chrono::milliseconds(500));
    // Joined only after idling. Joining earlier would put the event in the queue before the wait
    // began, and the test would no longer cover an event that arrives during it.
    worker.join();
    EXPECT_EQ(recorder.infos, std::vector<std::string>{"x"});
}

TEST_F(HostEventsTest, DocumentActivationAndCameraChangesCarryTheirObjects) {
    struct DocumentRecorder : core::DocumentEventHandler {
        void notify(const Ptr<core::DocumentEventArgs>& args) override {
            documents.push_back(args->document());
        }
        std::vector<Ptr<core::Document>> documents;
    } documents;
    struct CameraRecorder : core::CameraEventHandler {
        void notify(const Ptr<core::CameraEventArgs>& args) override {
            viewports.push_back(args->viewport());
        }
        std::vector<Ptr<core::Viewport>> viewports;
    } cameras;
    // The handlers are added before the documents, so an activation event from add_document would
    // be counted too. The single entry expected below means that two additions and one activation
    // give one event.
    ASSERT_TRUE(application->documentActivated()->add(&documents));
    ASSERT_TRUE(application->cameraChanged()->add(&cameras));
    app->add_document("First");
    auto second = app->add_document("Second");

    app->activate_document(second);
    app->move_camera();

    EXPECT_EQ(application->activeDocument(), second);
    ASSERT_EQ(documents.documents.size(), 1u);
    EXPECT_EQ(documents.documents[0], second);
    ASSERT_EQ(cameras.viewports.size(), 1u);
    // The event carries the application's active viewport itself, so a handler can compare the two
    // handles to see whether the view it follows has moved.
    EXPECT_EQ(cameras.viewports[0], application->activeViewport());
}

} // namespace
