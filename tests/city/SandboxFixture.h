#pragma once
// The city fixture with the sandbox's committed unit templates: a helper places a unit by its
// table name through the manager (as the place shot does) and hands back its component.

#include <map>
#include <string>

#include "CityFixture.h"
#include "city/NewSandboxMgr.h"
#include "city/SandboxFighter.h"
#include "city/SandboxSelect.h"
#include "city/SandboxTables.h"
#include "city/SandboxUnits.h"
#include "game/figure/FigureModels.h"
#include "shell/PoolMgr.h"
#include "voxel/VoxFileSource.h"
#include "voxel/VoxelManager.h"
#include "voxel/VoxelManagerComponent.h"

namespace Tarnok::testing {

class SandboxFixture : public CityFixture {
protected:
    void BuildSandbox(FixtureOptions options = {}) {
        Build(options);
        // The placed buildings read their models through the scene's voxel manager.
        if (Frangor::VoxelManager::Registered() == nullptr) {
            using Source = Frangor::VoxFileSourceFor<const engine::PackagedFiles>;
            const auto& files = *t.engine.Service<engine::PackagedFiles>();
            auto& source = t.engine.SetService(std::make_unique<Source>(files));
            auto* component =
                t.engine.CreateObject("VoxelManager")->Add<Frangor::VoxelManagerComponent>();
            component->manager.packagedFiles = &source;
            component->manager.packagedDataFolder = files.Root();
        }
        tables = LoadSandboxTables(*t.engine.Service<engine::PackagedFiles>());
        ASSERT_TRUE(tables) << tables.error;
        game::FigureModels models(ContentRoot());
        content = BuildSandboxTemplates(t.engine, tables, models);
        mgr = NewSandboxMgr::Instance();
        ASSERT_NE(mgr, nullptr);
    }

    /// An entry for unit `name` (made once per name).
    SandboxSelect* Entry(const std::string& name) {
        SandboxSelect*& entry = entries[name];
        if (entry == nullptr) {
            entry = t.engine.CreateObject("Entry_" + name)->Add<SandboxSelect>();
            const SandboxUnitRow* row = tables.Unit(name);
            entry->name = name;
            entry->type = row != nullptr ? *SandboxTypeFrom(row->type) : SandboxType::Paper;
            entry->prefab = content.Template(name);
        }
        return entry;
    }

    /// Places unit `name` at `at` as a place shot would.
    template <class T = SandboxFighter>
    T* Place(const std::string& name, glm::vec3 at) {
        mgr->selectedItem = Entry(name);
        mgr->PlaceItem(at);
        NewSandboxItem* unit = mgr->lastPlaced.Get();
        return unit != nullptr ? dynamic_cast<T*>(unit) : nullptr;
    }

    static float Distance(const NewSandboxItem& a, const NewSandboxItem& b) {
        return glm::distance(a.Object().Position(), b.Object().Position());
    }

    SandboxTables tables;
    SandboxContent content;
    NewSandboxMgr* mgr = nullptr;
    std::map<std::string, SandboxSelect*> entries;
};

}  // namespace Tarnok::testing
