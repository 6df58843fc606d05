#pragma once
// LabTestRig: a headless monster lab for tests. It installs the services the lab stands on, all
// in memory or silent (the repository's content/, a MemorySettings store, a recording audio
// backend, the fake native side behind the host bridge), registers a minimal "VeskoGame" scene
// built from the lab's classes and tables with plain widgets and empty objects (no models), and
// an empty "ChooseScene". Buttons carry the names of the button table, so a test presses them
// with `ui.Click(name)`; console taps go through PlayerCamera::HandleHit with the tapped objects
// (Capsule, FusionButton, MetalBars, V_Right, V_Left, Glass) that the rig names and tags.
//
//   LabTestRig rig;                 // stored "Guided" 0 unless options say otherwise
//   rig.Build();                    // loads VeskoGame, runs the first frame (LOAD -> MENU)
//   rig.ToConsole();                // Begin, the story skipped, the console in GAME
//   rig.Place(DNA::Red); rig.Place(DNA::Blue); rig.TapFusion();
//   rig.frames.RunFor(6.1);         // the fusion routine: TESTING

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiTestDriver.h"
#include "lab/DNA.h"
#include "lab/LabTables.h"
#include "shell/FakeNativeSide.h"

namespace Vesko {

class BeginCamera;
class CapsuleDNA;
class DNAMgr;
class GameMgr;
class GuideMgr;
class MissionMgr;
class MonsterMgr;
class PlayerCamera;
class ProjectorItem;
class SoundMgr;
class SuitMgr;
class UIMgr;

struct LabRigOptions {
    /// Stored "Guided" before the scene is built (nothing stored when empty: default 1).
    std::optional<int> guided = 0;
    bool skipGuide = false;
    int rackSize = 7;
    double frameTime = 1.0 / 60.0;
    /// Replaces the mission table (rows as they are, unchecked).
    std::optional<std::vector<MissionInfo>> missions;
    /// Drops fusion entries (by name) before the scene is built, for the unmatched-pair case.
    std::vector<std::string> dropFusions;
};

class LabTestRig {
public:
    explicit LabTestRig(LabRigOptions options = {});
    ~LabTestRig();

    /// Loads "VeskoGame" and runs one frame.
    void Build();

    // --- the managers of the built scene ---------------------------------------------------
    GameMgr& Game() const;
    DNAMgr& Dna() const;
    SuitMgr& Suit() const;
    MissionMgr& Missions() const;
    MonsterMgr& Monsters() const;
    UIMgr& Ui() const;
    GuideMgr& Guide() const;
    SoundMgr& Sound() const;
    ProjectorItem& Projector() const;
    BeginCamera& Intro() const;
    PlayerCamera& Console() const;

    // --- objects ------------------------------------------------------------------------------
    CapsuleDNA& Shelf(DNA kind) const;
    CapsuleDNA& Slot(int index) const;
    CapsuleDNA& Rack(int index) const;
    engine::GameObject& Tapped(const std::string& name) const;

    // --- actions ------------------------------------------------------------------------------
    /// "Begin", the intro clip events, the story skipped with StoryNext, clip 3's end event:
    /// the console stands in GAME (and the guide, if it runs, at step 0).
    void ToConsole();
    /// A console tap on the object of that name (through PlayerCamera::HandleHit).
    void Tap(const std::string& name);
    /// Taps the shelf capsule of `kind`.
    void Place(DNA kind);
    void TapFusion() { Tap("FusionButton"); }
    /// Finishes every playing clip (doors, bars, intro) at once.
    void FinishClips();
    /// Fusion routine, then stage clear: from a press to GAME (or RESULT).
    void FuseAndClear(DNA a, DNA b);
    /// The missions' pairs as kinds: the two base monsters' kinds of mission `i`.
    std::pair<DNA, DNA> MissionPair(int i) const;
    /// A fusion of the table that no open mission names.
    std::pair<DNA, DNA> WrongPair() const;
    /// Lines logged at info level, in order.
    std::vector<std::string> Infos() const { return log.Texts(engine::LogLevel::Info); }

    LabRigOptions options;
    engine::LogCapture log;
    engine::Engine engine{{.jobMode = engine::JobMode::NextFrame}};
    engine::FrameStepper frames{engine};
    engine::MemorySettings* settings = nullptr;
    engine::NullAudioBackend* audio = nullptr;
    Tarnok::FakeNativeSide* native = nullptr;
    std::unique_ptr<engine::UiTestDriver> ui;
    LabTables tables;
};

}  // namespace Vesko
