/*
 * Drives the engine without a display, one frame at a time, and checks which component callbacks
 * arrive, in what order and on which objects. Probe components write into a shared call log, and
 * their hooks let a test create, disable, destroy or load from inside a chosen callback. A typical
 * test builds objects, steps frames, clears the log to isolate the frame of interest and compares
 * the calls of one label with an expected string. Other tests ask the engine directly, to check
 * name, tag and type lookups, template copies and what survives a scene load.
 */
#include "support/HeadlessScene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/device/Log.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::testing::HeadlessScene;

// Every callback a component received, as "label.callback", in order. Declared before the
// scene that writes to it: the scene's teardown still calls onDestroy.
struct CallLog {
    // All probes of a test share this list, so positions can be compared across labels. One test
    // also pushes a bare "--" as a divider; it has no label, so of() leaves it out.
    std::vector<std::string> calls;

    // Keeps the calls of one label and strips the prefix: from "p.awake" and "h.awake", label "p"
    // gives {"awake"}. A label that never logged gives an empty vector.
    std::vector<std::string> of(const std::string& label) const
    {
        std::vector<std::string> mine;
        for (const std::string& c : calls) {
            // Searching backwards from position 0 can match only at the start, so this is a
            // starts-with test. The dot belongs to the prefix: without it, "prefab" would also
            // match "prefabShadow.awake".
            if (c.rfind(label + ".", 0) == 0) mine.push_back(c.substr(label.size() + 1));
        }
        return mine;
    }
    // Takes the full "label.callback" text and matches it exactly, unlike of(), which returns bare
    // callback names.
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    // Index of the first occurrence, or -1.
    int first(const std::string& call) const
    {
        auto it = std::find(calls.begin(), calls.end(), call);
        // Since -1 is below any real index, a less-than comparison of two results also holds when
        // the left call never happened. Callers have to prove its presence separately.
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
};

// Turns a call sequence into one string, so that a failed comparison prints the whole order. An
// empty list gives an empty string.
std::string join(const std::vector<std::string>& parts)
{
    std::string out;
    // The separator depends on whether anything has been written yet, so there is no leading or
    // trailing space to allow for in the expected strings.
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

// Records its callbacks; each hook, when set, runs after the record.
class Probe : public Component {
public:
    // Not owned. While it is null nothing is recorded, but the hooks still run.
    CallLog* log = nullptr;
    std::string label;
    int fieldSetByBuilder = 0;
    // Starts at a value that differs from the default of fieldSetByBuilder, so 0 means that awake
    // ran with the default and -1 means that it never ran.
    int fieldSeenInAwake = -1;
    // A hook stays set and fires on each later call of its callback. One that must act once needs
    // its own guard, such as a flag or a check of frameCount().
    std::function<void(Probe&)> onAwakeHook, onStartHook, onFixedHook, onUpdateHook, onGuiHook;

    void awake() override
    {
        // Taken before the hook runs, so a hook that changes the field cannot alter what awake is
        // reported to have seen.
        fieldSeenInAwake = fieldSetByBuilder;
        note("awake", onAwakeHook);
    }
    void start() override { note("start", onStartHook); }
    void fixedUpdate() override { note("fixedUpdate", onFixedHook); }
    void update() override { note("update", onUpdateHook); }
    void onGUI() override { note("onGUI", onGuiHook); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* what)
    {
        // A probe made with plain addComponent has no log until somebody assigns one, so a missing
        // log is a normal state here.
        if (log) log->calls.push_back(label + "." + what);
    }
    void note(const char* what, const std::function<void(Probe&)>& hook)
    {
        note(what);
        // Calling an empty std::function throws std::bad_function_call, and most probes leave
        // their hooks unset.
        if (hook) hook(*this);
    }
};

// Log and label are assigned only after addComponent has returned. This works because awake comes
// later: if it ran inside addComponent, log would still be null and the "awake" entry would be
// lost. The object owns the probe, so the reference is good only until the component is freed.
Probe& addProbe(GameObject& o, CallLog& log, const std::string& label)
{
    Probe& p = o.addComponent<Probe>();
    p.log = &log;
    p.label = label;
    return p;
}

// ---------------------------------------------------------------------------------------------
// Creation and first frame

TEST(EngineLifecycle, AwakeSeesWhatTheSceneBuilderSet)
{
    CallLog log;
    HeadlessScene scene;
    // Carries the component out of the builder function, which has already returned when the
    // checks run.
    Ref<Probe> built;
    scene.engine().registerScene("Built", [&](Engine& engine) {
        Probe& p = addProbe(engine.createObject("Thing"), log, "p");
        p.fieldSetByBuilder = 7;  // after addComponent, as every builder does
        built = p;
    });
    scene.engine().loadScene("Built");
    // Has to stop the test on failure, because the next check dereferences the Ref.
    ASSERT_NE(built.get(), nullptr);
    EXPECT_EQ(built->fieldSeenInAwake, 7);
    EXPECT_EQ(join(log.of("p")), "awake") << "loading outside a frame builds and wakes at once";

    // By hand: the creation callback waits for the next frame.
    Probe& byHand = addProbe(scene.spawn("ByHand"), log, "h");
    byHand.fieldSetByBuilder = 3;
    EXPECT_EQ(log.count("h.awake"), 0);
    scene.stepFrames(1);
    EXPECT_EQ(byHand.fieldSeenInAwake, 3);
    EXPECT_EQ(log.count("h.awake"), 1);
}

TEST(EngineLifecycle, FirstFrameOrder)
{
    CallLog log;
    HeadlessScene scene;
    addProbe(scene.spawn("Thing"), log, "p");
    scene.stepFrames(1);
    // 1/60 s owes two physics steps of 1/120 s.
    EXPECT_EQ(join(log.of("p")), "awake start fixedUpdate fixedUpdate update onGUI");
    // Leaves the second frame alone in the log, so an awake or start that was wrongly repeated
    // would show up in the comparison.
    log.calls.clear();
    scene.stepFrames(1);
    EXPECT_EQ(join(log.of("p")), "fixedUpdate fixedUpdate update onGUI");
}

// Runs one scenario for each callback in which a component can be made. Whatever the moment, the
// new probe must log awake first and start second, each exactly once, and later get both an update
// and a GUI pass.
TEST(EngineLifecycle, ComponentsMadeDuringACallbackStartBeforeTheirFirstUpdateAndGuiPass)
{
    struct Case {
        const char* madeIn;
        // A plain function pointer is enough, since the table's lambdas capture nothing: each one
        // only picks the hook that receives the creating function.
        void (*hook)(Probe&, std::function<void(Probe&)>);
    };
    const Case cases[] = {
        {"awake", [](Probe& p, std::function<void(Probe&)> make) { p.onAwakeHook = make; }},
        {"start", [](Probe& p, std::function<void(Probe&)> make) { p.onStartHook = make; }},
        {"fixedUpdate", [](Probe& p, std::function<void(Probe&)> make) { p.onFixedHook = make; }},
        {"update", [](Probe& p, std::function<void(Probe&)> make) { p.onUpdateHook = make; }},
        {"onGUI", [](Probe& p, std::function<void(Probe&)> make) { p.onGuiHook = make; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.madeIn);
        // Log and scene are built anew for each case, so frame counts and objects of one case
        // cannot affect the next.
        CallLog log;
        HeadlessScene scene;
        Probe& maker = addProbe(scene.spawn("Maker"), log, "maker");
        bool made = false;
        c.hook(maker, [&](Probe& self) {
            // The hook stays installed for all three frames. Without this guard, a maker hooked on
            // fixedUpdate would create six pairs, at two steps a frame, and the checks for exactly
            // one awake would fail.
            if (made) return;
            made = true;
            // On a new object and on the maker's own object, which is earlier in the order.
            Probe& onNew = addProbe(self.engine().createObject("Child"), log, "new");
            onNew.fieldSetByBuilder = 11;
            addProbe(self.gameObject(), log, "sibling");
        });
        // Three frames are enough even for the latest case: a probe made in the GUI pass of frame
        // 1 still has two whole frames in which to wake, start, update and draw.
        scene.stepFrames(3);
        ASSERT_TRUE(made);
        for (const char* label : {"new", "sibling"}) {
            SCOPED_TRACE(label);
            const std::vector<std::string> calls = log.of(label);
            // Guards the two indexed reads below and prints the calls that did arrive.
            ASSERT_GE(calls.size(), 3u) << join(calls);
            EXPECT_EQ(calls[0], "awake") << join(calls);
            EXPECT_EQ(calls[1], "start") << join(calls);
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "awake"), 1) << join(calls);
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 1) << join(calls);
            EXPECT_NE(std::find(calls.begin(), calls.end(), "update"), calls.end()) << join(calls);
            EXPECT_NE(std::find(calls.begin(), calls.end(), "onGUI"), calls.end()) << join(calls);
        }
    }
}

TEST(EngineLifecycle, StartRunsBeforeTheFirstGuiPassEvenWhenMadeAfterUpdates)
{
    // Made in the last update of the frame: its first call after awake must still be start,
    // and it must come before the GUI pass of that same frame.
    CallLog log;
    HeadlessScene scene;
    Probe& maker = addProbe(scene.spawn("Maker"), log, "maker");
    maker.onUpdateHook = [&](Probe& self) {
        // The frame number serves as the once-only guard. By frame 2 the maker itself has long
        // been started, so the start found in the log belongs to an object that joined a running
        // scene.
        if (self.engine().frameCount() == 2) addProbe(self.engine().createObject("Late"), log, "late");
    };
    scene.stepFrames(2);
    const int start = log.first("late.start");
    const int gui = log.first("late.onGUI");
    ASSERT_NE(start, -1) << join(log.calls);
    ASSERT_NE(gui, -1) << join(log.calls);
    EXPECT_LT(start, gui);
    // Its first update would come in frame 3, and the run ends with frame 2.
    EXPECT_EQ(log.count("late.update"), 0) << "made after the updates of its frame";
}

// ---------------------------------------------------------------------------------------------
// Disabled or destroyed during a frame

TEST(EngineLifecycle, StoppedDuringAFrameGetsNoFurtherCallsThatFrame)
{
    struct Case {
        const char* what;
        // Receives only the victim and reaches the engine and the object through it, so lambdas
        // without captures fit.
        void (*act)(Probe& victim);
        bool freed;  // onDestroy follows at the end of the frame
    };
    const Case actions[] = {
        {"disable", [](Probe& v) { v.setEnabled(false); }, false},
        {"deactivate object", [](Probe& v) { v.gameObject().setActive(false); }, false},
        {"destroy component", [](Probe& v) { v.engine().destroy(v); }, true},
        {"destroy object", [](Probe& v) { v.engine().destroy(v.gameObject()); }, true},
    };
    struct Moment {
        const char* when;
        const char* callsAfter;  // what the victim would get later in the frame
    };
    const Moment moments[] = {{"fixedUpdate", "update onGUI"}, {"update", "onGUI"}};

    for (const Case& action : actions) {
        for (const Moment& moment : moments) {
            // Creation order decides who is called first. A later victim must miss the very pass
            // in which it is stopped; an earlier one has already had its call in that pass and
            // must miss what follows.
            for (bool victimFirst : {false, true}) {
                SCOPED_TRACE(std::string(action.what) + " in " + moment.when +
                             (victimFirst ? ", victim earlier" : ", victim later"));
                CallLog log;
                HeadlessScene scene;
                GameObject& a = scene.spawn("A");
                GameObject& b = scene.spawn("B");
                Probe& killer = addProbe(victimFirst ? b : a, log, "killer");
                Probe& victim = addProbe(victimFirst ? a : b, log, "victim");
                // Uses up awake and start, so that after the clear the log holds only the frame in
                // which the victim is stopped.
                scene.stepFrames(1);
                log.calls.clear();

                Ref<Probe> victimRef = victim;
                bool done = false;
                auto hit = [&](Probe&) {
                    // The hook fires twice a frame when it sits on fixedUpdate, so the flag limits
                    // the action to the first step. The second step then has to pass the victim by
                    // as well.
                    if (done || !victimRef) return;
                    done = true;
                    action.act(*victimRef);
                    // Pushed once the action has returned. A destroy that called onDestroy on the
                    // spot would put it before this mark, and the cases that expect it afterwards
                    // would fail.
                    log.calls.push_back("--");
                };
                // Wrapped in a string because comparing two character pointers would compare
                // addresses, not text.
                if (std::string(moment.when) == "fixedUpdate") {
                    killer.onFixedHook = hit;
                } else {
                    killer.onUpdateHook = hit;
                }
                scene.stepFrames(1);

                const std::vector<std::string>& calls = log.calls;
                const auto mark = std::find(calls.begin(), calls.end(), "--");
                ASSERT_NE(mark, calls.end());
                std::vector<std::string> after;
                for (auto it = mark + 1; it != calls.end(); ++it) {
                    // The killer goes on running after the mark, so only the victim's entries
                    // count. They keep their label here, which is why the expected value is the
                    // full "victim.onDestroy".
                    if (it->rfind("victim.", 0) == 0) after.push_back(*it);
                }
                const std::vector<std::string> expected =
                    action.freed ? std::vector<std::string>{"victim.onDestroy"} : std::vector<std::string>{};
                EXPECT_EQ(after, expected) << "whole frame: " << join(calls);
            }
        }
    }
}

TEST(EngineLifecycle, DisabledInTheGuiPassMissesTheRestOfThatPass)
{
    CallLog log;
    HeadlessScene scene;
    Probe& killer = addProbe(scene.spawn("A"), log, "killer");
    Probe& victim = addProbe(scene.spawn("B"), log, "victim");
    // Has no once-only guard on purpose. The victim gets its update in frame 1 and is disabled
    // before its GUI turn, misses frame 2 entirely, and after being enabled again gets an update
    // in frame 3 but is disabled once more before its GUI turn.
    killer.onGuiHook = [&](Probe&) { victim.setEnabled(false); };
    scene.stepFrames(1);
    EXPECT_EQ(log.count("victim.onGUI"), 0) << join(log.calls);
    scene.stepFrames(1);
    EXPECT_EQ(log.count("victim.update"), 1) << "one update before it was disabled";
    victim.setEnabled(true);
    scene.stepFrames(1);
    EXPECT_EQ(log.count("victim.onGUI"), 0) << "disabled again in every GUI pass";
}

TEST(EngineLifecycle, DestroyMarksAtOnceAndFreesAtTheEndOfTheFrame)
{
    CallLog log;
    HeadlessScene scene;
    GameObject& ball = scene.spawn("Ball");
    ball.tag = "Balls";
    GameObject& child = scene.spawn("BallChild");
    child.setParent(&ball);
    Probe& probe = addProbe(ball, log, "ball");
    addProbe(child, log, "child");
    scene.stepFrames(1);
    log.calls.clear();

    bool checked = false;
    Probe& watcher = addProbe(scene.spawn("Watcher"), log, "watcher");
    // A frame without the hook lets the watcher wake and start, so the next frame is an ordinary
    // one for everybody.
    scene.stepFrames(1);
    watcher.onUpdateHook = [&](Probe& self) {
        // Needed for more than the count: the hook runs again in later frames, when ball and child
        // have been freed and the captured references no longer refer to live objects.
        if (checked) return;
        checked = true;
        Engine& engine = self.engine();
        // The checks below can still read ball, child and probe, because destroying only marks
        // them while the frame is running.
        engine.destroy(ball);
        // Marked at once: nothing finds it, its components are gone from lookups.
        EXPECT_TRUE(ball.isDestroyed());
        EXPECT_TRUE(child.isDestroyed()) << "children go with their parent";
        EXPECT_EQ(engine.find("Ball"), nullptr);
        EXPECT_EQ(engine.find("BallChild"), nullptr);
        EXPECT_EQ(engine.findWithTag("Balls"), nullptr);
        EXPECT_TRUE(engine.findAllWithTag("Balls").empty());
        EXPECT_EQ(ball.getComponent<Probe>(), nullptr);
        EXPECT_TRUE(ball.getComponents<Probe>().empty());
        EXPECT_EQ(engine.componentsOfType<Probe>().size(), 1u) << "only the watcher is left";
        EXPECT_FALSE(probe.isActiveAndEnabled());
        // A second destroy of the same object changes nothing.
        engine.destroy(ball);
        EXPECT_EQ(log.count("ball.onDestroy"), 0) << "freed only at the end of the frame";
    };
    scene.stepFrames(1);
    ASSERT_TRUE(checked);
    EXPECT_EQ(log.count("ball.onDestroy"), 1) << join(log.calls);
    EXPECT_EQ(log.count("child.onDestroy"), 1) << join(log.calls);
    // Counts what the engine still holds after the frame: Ball and BallChild are gone, which
    // leaves Watcher.
    const auto live = scene.engine().objects();
    EXPECT_EQ(live.size(), 1u);
    // Gives a duplicate left behind by the second destroy the chance to show itself as another
    // onDestroy.
    scene.stepFrames(2);
    EXPECT_EQ(log.count("ball.onDestroy"), 1) << "onDestroy runs once";
}

TEST(EngineLifecycle, ComponentDestroyedBeforeItsAwakeGetsNoCallbacks)
{
    CallLog log;
    HeadlessScene scene;
    GameObject& o = scene.spawn("Thing");
    Probe& p = addProbe(o, log, "p");
    // Comes while the awake is still pending. The empty log covers onDestroy too: a component that
    // never woke is freed without being told.
    scene.engine().destroy(p);
    scene.stepFrames(2);
    EXPECT_TRUE(log.of("p").empty()) << join(log.calls);
    EXPECT_TRUE(o.components().empty()) << "freed at the end of the frame";
}

TEST(EngineLifecycle, MadeAndDestroyedAfterTheLastCreationCallbacksOfAFrame)
{
    // Made in the GUI pass, its creation callback would come next frame; it is freed first.
    CallLog log;
    HeadlessScene scene;
    Probe& maker = addProbe(scene.spawn("Maker"), log, "maker");
    maker.onGuiHook = [&](Probe& self) {
        // Creates the pair in one frame only; the hook itself runs in all four.
        if (self.engine().frameCount() != 2) return;
        GameObject& brief = self.engine().createObject("Brief");
        addProbe(brief, log, "brief");
        addProbe(self.gameObject(), log, "briefSibling");
        self.engine().destroy(brief);
        // Components come back in the order they were added, so the last one is briefSibling and
        // not the maker. It also means that a component can be looked up before its awake has run.
        self.engine().destroy(*self.gameObject().getComponents<Probe>().back());
    };
    // Two frames follow the one under test, time enough for a creation callback that was wrongly
    // kept to arrive.
    scene.stepFrames(4);
    EXPECT_TRUE(log.of("brief").empty()) << join(log.calls);
    EXPECT_TRUE(log.of("briefSibling").empty()) << join(log.calls);
    EXPECT_EQ(scene.engine().find("Brief"), nullptr);
    // Destroying the sibling must not disturb the maker, which gets its update in each of the four
    // frames.
    EXPECT_EQ(log.count("maker.update"), 4);
}

// ---------------------------------------------------------------------------------------------
// Scene loads

TEST(EngineLifecycle, LoadRequestStopsTheOldSceneAndTheNewOneWakesAfterIt)
{
    CallLog log;
    HeadlessScene scene;
    // These give null once their target has been freed, so the new scene's awake can ask whether
    // the old objects are gone without touching freed memory.
    Ref<GameObject> oldThing, survivor;
    Ref<Probe> oldProbe;
    std::vector<std::string> seenByNewAwake;

    scene.engine().registerScene("Old", [&](Engine& engine) {
        // Made first so that its update precedes that of OldThing. In the other order, the old
        // probe would already have logged an update by the time of the request.
        GameObject& requester = engine.createObject("Requester");
        Probe& r = addProbe(requester, log, "requester");
        r.onUpdateHook = [&](Probe& self) {
            if (self.engine().frameCount() == 2) self.engine().loadScene("New");
        };
        GameObject& thing = engine.createObject("OldThing");
        oldThing = thing;
        oldProbe = addProbe(thing, log, "old");
        GameObject& keep = engine.createObject("Survivor");
        survivor = keep;
        addProbe(keep, log, "survivor");
        engine.dontDestroyOnLoad(keep);
    });
    scene.engine().registerScene("New", [&](Engine& engine) {
        Probe& fresh = addProbe(engine.createObject("Fresh"), log, "fresh");
        // Setting the hook inside the builder is early enough, since awake runs only after the
        // builder has returned.
        fresh.onAwakeHook = [&](Probe& self) {
            Engine& e = self.engine();
            seenByNewAwake.push_back(oldThing.get() ? "old object alive" : "old object gone");
            seenByNewAwake.push_back(oldProbe.get() ? "old probe alive" : "old probe gone");
            seenByNewAwake.push_back(e.find("OldThing") ? "old found" : "old not found");
            seenByNewAwake.push_back(e.find("Survivor") ? "survivor found" : "survivor not found");
            seenByNewAwake.push_back(e.activeSceneName());
        };
    });
    scene.engine().loadScene("Old");
    // Outside a frame the load is complete when the call returns. The one requested from update
    // below is carried out at the end of its frame instead.
    EXPECT_EQ(scene.engine().activeSceneName(), "Old");
    scene.stepFrames(1);

    // Frame 2: the requester (first in order) asks for the load in its update.
    log.calls.clear();
    scene.stepFrames(1);
    EXPECT_EQ(scene.engine().activeSceneName(), "New");
    const std::vector<std::string> oldCalls = log.of("old");
    // Both fixed steps are there because physics runs ahead of the updates, and so ahead of the
    // request.
    EXPECT_EQ(join(oldCalls), "fixedUpdate fixedUpdate onDestroy")
        << "no update or GUI pass after the request, then freed";
    EXPECT_EQ(log.count("requester.onGUI"), 0);
    EXPECT_EQ(log.count("survivor.update"), 1) << "a surviving object keeps running";
    EXPECT_EQ(log.count("survivor.onGUI"), 1);
    EXPECT_EQ(log.count("survivor.onDestroy"), 0);
    EXPECT_EQ(join(seenByNewAwake), "old object gone old probe gone old not found survivor found New");
    EXPECT_LT(log.first("old.onDestroy"), log.first("fresh.awake")) << join(log.calls);

    log.calls.clear();
    scene.stepFrames(1);
    EXPECT_EQ(join(log.of("survivor")), "fixedUpdate fixedUpdate update onGUI") << "not woken or started again";
    // There is no awake here: it came at the end of the previous frame, together with the load,
    // and the log has been cleared since.
    EXPECT_EQ(join(log.of("fresh")), "start fixedUpdate fixedUpdate update onGUI");
    ASSERT_NE(survivor.get(), nullptr);
    EXPECT_NE(survivor->getComponent<Probe>(), nullptr) << "it keeps its components";
}

TEST(EngineLifecycle, LookupsMissObjectsThatAPendingLoadWillFree)
{
    CallLog log;
    HeadlessScene scene;
    scene.engine().registerScene("Next", [](Engine& engine) { engine.createObject("NextThing"); });
    GameObject& leaving = scene.spawn("Leaving");
    GameObject& staying = scene.spawn("Staying");
    // Both objects share the tag, so the count drops from 2 to 1 once the pending load hides the
    // leaving one.
    staying.tag = leaving.tag = "T";
    scene.engine().dontDestroyOnLoad(staying);
    Probe& watcher = addProbe(staying, log, "w");
    std::vector<std::string> seen;
    watcher.onUpdateHook = [&](Probe& self) {
        Engine& e = self.engine();
        if (e.frameCount() != 2) return;
        // Called inside a frame, so the request is only noted. The lines below look at the state
        // between the request and the load itself.
        e.loadScene("Next");
        seen.push_back(e.sceneLoadPending() ? "pending" : "not pending");
        seen.push_back(e.find("Leaving") ? "leaving found" : "leaving not found");
        seen.push_back(std::to_string(e.findAllWithTag("T").size()));
        // No scene has been loaded up to now. The placeholder keeps an empty name visible in the
        // joined text, where it would otherwise be just a trailing space.
        seen.push_back(e.activeSceneName().empty() ? "(none)" : e.activeSceneName());
    };
    scene.stepFrames(2);
    EXPECT_EQ(join(seen), "pending leaving not found 1 (none)");
    EXPECT_EQ(scene.engine().activeSceneName(), "Next");
    EXPECT_NE(scene.engine().find("NextThing"), nullptr);
    EXPECT_NE(scene.engine().find("Staying"), nullptr);
}

TEST(EngineLifecycle, SurvivorKeepsItsChildrenAndTheirComponents)
{
    CallLog log;
    HeadlessScene scene;
    scene.engine().registerScene("Menu", [](Engine& engine) { engine.createObject("MenuThing"); });
    GameObject& root = scene.spawn("Root");
    GameObject& kid = scene.spawn("Kid");
    kid.setParent(&root);
    addProbe(kid, log, "kid");
    // Asking on the child keeps the whole hierarchy from its root.
    scene.engine().dontDestroyOnLoad(kid);
    scene.stepFrames(1);
    // The first load brings in a MenuThing; the second frees it and builds another. Root and Kid
    // have to come through both, so the total is 3 and not 4.
    scene.engine().loadScene("Menu");
    scene.engine().loadScene("Menu");
    ASSERT_NE(scene.engine().find("Kid"), nullptr);
    EXPECT_EQ(scene.engine().find("Kid")->parent(), scene.engine().find("Root"));
    EXPECT_EQ(log.count("kid.onDestroy"), 0);
    EXPECT_EQ(scene.engine().findAllWithTag("").size(), 3u) << "root, kid and one MenuThing";
}

TEST(EngineLifecycle, UnknownSceneIsRefusedWithOneLine)
{
    HeadlessScene scene;
    scene.engine().registerScene("Menu", [](Engine& engine) { engine.createObject("M"); });
    // Gives the refusal something to leave untouched: the checks at the end find this scene still
    // active and its object still there.
    scene.engine().loadScene("Menu");
    // Starts after the successful load, so only output of the refused request is counted.
    platform::log::Capture capture;
    scene.engine().loadScene("Nope");
    EXPECT_EQ(capture.lines(), 1) << capture.text();
    EXPECT_NE(capture.text().find("Nope"), std::string::npos) << capture.text();
    EXPECT_EQ(scene.engine().activeSceneName(), "Menu");
    EXPECT_FALSE(scene.engine().sceneLoadPending());
    EXPECT_NE(scene.engine().find("M"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Templates and copies

class Payload : public platform::Copyable<Payload, Probe> {
public:
    int number = 0;
    std::vector<int> list;
    // Refers to an object outside the template, so a copy must go on pointing at that same object
    // and not at a duplicate.
    Ref<GameObject> target;
};

TEST(EngineLifecycle, InstantiateCopiesATemplate)
{
    CallLog log;
    HeadlessScene scene;
    Engine& engine = scene.engine();
    GameObject& other = scene.spawn("Other");

    GameObject& prefab = engine.createPrefab("Ball");
    prefab.tag = "Balls";
    prefab.layer = 3;
    prefab.transform().localScale = glm::vec3(2.0f);
    Payload& payload = prefab.addComponent<Payload>();
    payload.log = &log;
    payload.label = "prefab";
    payload.number = 42;
    payload.list = {1, 2, 3};
    payload.target = other;
    payload.setEnabled(true);
    auto& renderer = prefab.addComponent<platform::Renderer>();
    renderer.material().color = glm::vec4(1, 0, 0, 1);
    renderer.order = 5;

    GameObject& shade = engine.createPrefab("Shadow");
    shade.setParent(&prefab, false);
    // A copy inherits the parent's scale of 2, so its shadow ends up -1 * 2 = -2 below it in world
    // space. The turn about the y axis used later leaves a vertical offset as it is.
    shade.transform().localPosition = glm::vec3(0, -1, 0);
    Payload& shadePayload = shade.addComponent<Payload>();
    shadePayload.log = &log;
    shadePayload.label = "prefabShadow";

    // An ordinary object would have logged awake, start and two updates by now.
    scene.stepFrames(2);
    EXPECT_TRUE(log.calls.empty()) << "templates get no calls: " << join(log.calls);
    EXPECT_EQ(engine.find("Ball"), nullptr) << "templates are not found";
    EXPECT_EQ(engine.find("Shadow"), nullptr);
    EXPECT_EQ(engine.findWithTag("Balls"), nullptr);

    // The copies log under the template's label; tell them apart by object.
    const glm::vec3 at(1.0f, 0.98f, 5.0f);
    const glm::quat turn = platform::angleAxis(90.0f, {0, 1, 0});
    // Wakes the copy before returning: no frame is stepped between this call and the checks of the
    // awake count. A component added by hand has to wait for the next frame.
    GameObject& copy = engine.instantiate(prefab, at, turn);

    EXPECT_NE(&copy, &prefab);
    EXPECT_FALSE(copy.isPrefab());
    EXPECT_EQ(copy.name, "Ball");
    EXPECT_EQ(copy.tag, "Balls");
    EXPECT_EQ(copy.layer, 3);
    EXPECT_NEAR(glm::distance(copy.transform().position(), at), 0.0f, 1e-5f);
    // A turn of 90 degrees about y takes +z to +x.
    EXPECT_NEAR(glm::distance(copy.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(copy.transform().localScale, glm::vec3(2.0f));

    auto* copied = copy.getComponent<Payload>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &payload);
    EXPECT_EQ(copied->number, 42);
    EXPECT_EQ(copied->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copied->target.get(), &other);
    EXPECT_EQ(copied->fieldSeenInAwake, 0) << "awake ran on the copy";
    EXPECT_EQ(log.count("prefab.awake"), 1) << "awake on the copy, once: " << join(log.calls);
    EXPECT_EQ(log.count("prefabShadow.awake"), 1) << join(log.calls);
    EXPECT_EQ(&copied->gameObject(), &copy);

    auto* copiedRenderer = copy.getComponent<platform::Renderer>();
    ASSERT_NE(copiedRenderer, nullptr);
    EXPECT_EQ(copiedRenderer->order, 5);
    EXPECT_EQ(copiedRenderer->material().color, glm::vec4(1, 0, 0, 1));
    copiedRenderer->material().color = glm::vec4(0, 0, 1, 1);
    EXPECT_EQ(renderer.material().color, glm::vec4(1, 0, 0, 1)) << "each copy has its own material";

    ASSERT_EQ(copy.children().size(), 1u);
    GameObject& copiedShade = *copy.children()[0];
    EXPECT_EQ(copiedShade.name, "Shadow");
    EXPECT_NE(&copiedShade, &shade);
    EXPECT_NE(copiedShade.getComponent<Payload>(), &shadePayload);
    // The child keeps its local placement under the copy: one unit below the copy's origin.
    EXPECT_NEAR(glm::distance(copiedShade.transform().position(), at + glm::vec3(0, -2, 0)), 0.0f, 1e-5f);

    EXPECT_EQ(engine.find("Ball"), &copy);
    EXPECT_EQ(engine.findWithTag("Balls"), &copy);
    EXPECT_EQ(prefab.children().size(), 1u) << "the template is unchanged";
    EXPECT_EQ(prefab.transform().position(), glm::vec3(0.0f));

    // Copies run like any object; the template stays silent.
    log.calls.clear();
    scene.stepFrames(1);
    // The copy and the template share a label, so a count of 2 would mean that the template was
    // updated too.
    EXPECT_EQ(log.count("prefab.update"), 1) << "only the copy updates: " << join(log.calls);
    EXPECT_EQ(log.count("prefabShadow.update"), 1) << join(log.calls);
}

TEST(EngineLifecycle, TemplateChildMadeAsAnOrdinaryObjectStaysOutOfTheScene)
{
    // A builder may make a template's parts with createObject and hang them under it.
    CallLog log;
    HeadlessScene scene;
    Engine& engine = scene.engine();
    GameObject& prefab = engine.createPrefab("Ball");
    GameObject& part = engine.createObject("BallPart");
    part.tag = "Part";
    Payload& partPayload = part.addComponent<Payload>();
    partPayload.log = &log;
    partPayload.label = "part";
    // Happens before the next frame, while the part's awake is still pending. Joining the template
    // withdraws it, so the frame below logs nothing.
    part.setParent(&prefab, false);
    scene.stepFrames(1);
    EXPECT_TRUE(log.calls.empty()) << join(log.calls);
    EXPECT_EQ(engine.find("BallPart"), nullptr);
    EXPECT_EQ(engine.findWithTag("Part"), nullptr);
    EXPECT_TRUE(engine.componentsOfType<Payload>().empty());

    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    engine.instantiate(prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
    scene.stepFrames(1);
    // Again a shared label: the single awake is the copy's, and the part inside the template adds
    // none.
    EXPECT_EQ(log.count("part.awake"), 1) << join(log.calls);
    EXPECT_EQ(log.count("part.update"), 1) << join(log.calls);
    EXPECT_EQ(engine.findAllWithTag("Part").size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Lookups

TEST(EngineLifecycle, FindByNameAndTag)
{
    HeadlessScene scene;
    Engine& engine = scene.engine();
    // Created ahead of the other balls, so it would win each first-match lookup if inactive
    // objects were not passed over.
    GameObject& hidden = scene.spawn("Ball");
    hidden.tag = "Balls";
    hidden.setActive(false);
    GameObject& first = scene.spawn("Ball");
    first.tag = "Balls";
    GameObject& second = scene.spawn("Ball");
    second.tag = "Balls";
    GameObject& parent = scene.spawn("Off");
    parent.setActive(false);
    GameObject& underOff = scene.spawn("Ball");
    underOff.tag = "Balls";
    // Active in itself. Only the inactive parent keeps it out of the results, so lookups have to
    // consider the whole chain of parents.
    underOff.setParent(&parent);
    GameObject& table = scene.spawn("Table");
    table.tag = "table";

    EXPECT_EQ(engine.find("Ball"), &first) << "the first active one";
    EXPECT_EQ(engine.find("Nothing"), nullptr);
    EXPECT_EQ(engine.find("Off"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(engine.findWithTag("table"), &table);
    EXPECT_EQ(engine.findWithTag("Balls"), &first);
    EXPECT_EQ(engine.findAllWithTag("Balls"), (std::vector<GameObject*>{&first, &second}));
    EXPECT_TRUE(engine.findAllWithTag("none").empty());

    // Active again, it returns to its place by creation order, ahead of first, and not to the end
    // of the list.
    hidden.setActive(true);
    EXPECT_EQ(engine.find("Ball"), &hidden);
    EXPECT_EQ(engine.findAllWithTag("Balls"), (std::vector<GameObject*>{&hidden, &first, &second}));
}

// A lookup for this type must also return Derived, and must pass over Unrelated.
class Base : public Component {
public:
    int id = 0;
};
class Derived : public Base {};
class Unrelated : public Component {};

TEST(EngineLifecycle, GetComponentsInTheOrderAdded)
{
    HeadlessScene scene;
    GameObject& o = scene.spawn("Thing");
    Base& b1 = o.addComponent<Base>();
    o.addComponent<Unrelated>();
    Derived& d = o.addComponent<Derived>();
    Base& b2 = o.addComponent<Base>();
    b1.id = 1;
    d.id = 2;
    b2.id = 3;

    EXPECT_EQ(o.getComponent<Base>(), &b1);
    EXPECT_EQ(o.getComponent<Derived>(), &d);
    EXPECT_EQ(o.getComponents<Base>(), (std::vector<Base*>{&b1, &d, &b2})) << "derived types count, in order";
    EXPECT_EQ(o.getComponents<Derived>(), (std::vector<Derived*>{&d}));
    EXPECT_EQ(b1.getComponent<Unrelated>(), o.getComponent<Unrelated>()) << "siblings reach each other";
    EXPECT_EQ(o.getComponent<platform::Renderer>(), nullptr);

    scene.engine().destroy(b1);
    EXPECT_EQ(o.getComponent<Base>(), &d) << "a destroyed component is skipped at once";
    EXPECT_EQ(o.getComponents<Base>(), (std::vector<Base*>{&d, &b2}));
    // Frees the destroyed component. The result has to be the same on both sides of this step: the
    // mark already hides it, and its removal keeps the others in order.
    scene.stepFrames(1);
    EXPECT_EQ(o.getComponents<Base>(), (std::vector<Base*>{&d, &b2}));

    // A disabled component is still found: lookups are by type, not by state.
    b2.setEnabled(false);
    EXPECT_EQ(o.getComponents<Base>().size(), 2u);
}

}  // namespace
