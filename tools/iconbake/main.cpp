// iconbake: renders voxel figures and models to PNGs with a transparent background, the
// committed icons under content/Icons/, and the figures' contact sheet.
//   iconbake --figure humanoid_soldier --clip Aim --size 128 --yaw 30 --out soldier.png
//   iconbake --model figures/car_wheel.vox --out wheel.png
//   iconbake --icons            (rewrites content/Icons/figure_*.png and Icons/city/*.png)
//   iconbake --classic          (rewrites content/UI/classic/*.png and the weapons' silhouettes)
//   iconbake --game             (rewrites the sandbox panel's icons, content/UI/classic/game/)
//   iconbake --sheet docs/figures.png
//   iconbake --lab              (rewrites the lab's monster pictures, content/Lab/monster_*.png)
//   iconbake --city-sheet docs/city-buildings.png   (every city building variant and prop)
//   iconbake --sandbox          (rewrites the box view's unit pictures, Icons/city/sandbox/)
//   iconbake --cars             (rewrites the car buttons' pictures, Icons/city/car_*.png)
//   iconbake --invade           (rewrites the Invade unit buttons' pictures, UI/classic/invade/)
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <glm/vec3.hpp>

#include "city/SandboxTables.h"
#include "classic/ClassicTypes.h"
#include "classic/game/GameSandbox.h"
#include "classic/invade/InvadeBuild.h"
#include "classic/invade/InvadeTables.h"
#include "engine/core/Engine.h"
#include "engine/resources/PackagedFiles.h"
#include "lab/scenes/LabMonsters.h"
#include "lab/scenes/LabStage.h"
#include "tools/iconbake/IconBaker.h"

namespace {

// The lab's five base monsters, as the tablet's list shows them: a little turned, a little
// from above, in their idle pose; and the guide's pointing hand.
std::vector<iconbake::IconEntry> LabIcons() {
    std::vector<iconbake::IconEntry> out;
    const auto controller = Vesko::scene::MakeLabMonsterController();
    for (const Vesko::scene::BaseMonsterSpec& spec : Vesko::scene::DefaultBaseMonsters()) {
        iconbake::IconEntry entry;
        entry.path = spec.img;
        entry.request.size = 256;
        entry.request.yaw = 25.0f;
        entry.request.pitch = 12.0f;
        entry.request.build = [spec, controller](engine::Engine& e, game::FigureModels& models) {
            const Vesko::scene::BuiltMonster m = Vesko::scene::BuildBaseMonster(
                e, models, controller, spec.kind, "Icon", 1.0f, nullptr);
            engine::GameObject* object = m.object.Get();
            if (object != nullptr) object->SetActive(true);
            return object;
        };
        out.push_back(std::move(entry));
    }
    iconbake::IconEntry hand;
    hand.path = "Lab/hand.png";
    hand.request.model = "lab/guide_hand.vox";
    hand.request.size = 128;
    hand.request.yaw = 0.0f;
    hand.request.pitch = 0.0f;
    out.push_back(std::move(hand));
    return out;
}

// The box view's unit entries, each from its unit's look: fighters a little turned in their
// idle pose, buildings from a corner above.
std::vector<iconbake::IconEntry> SandboxIcons() {
    std::vector<iconbake::IconEntry> out;
    const engine::PackagedFiles files(BRICKFALL_SOURCE_DIR "/content");
    const Tarnok::SandboxTables tables = Tarnok::LoadSandboxTables(files);
    if (!tables) {
        std::fprintf(stderr, "iconbake: %s\n", tables.error.c_str());
        return out;
    }
    for (const Tarnok::SandboxEntryRow& entry : tables.entries) {
        const Tarnok::SandboxUnitRow* unit = tables.Unit(entry.unit);
        if (unit == nullptr) continue;
        iconbake::IconEntry icon;
        icon.path = entry.icon;
        icon.request.size = 160;
        if (unit->type == "Building") {
            icon.request.model = unit->look + ".vox";
            icon.request.yaw = 35.0f;
            icon.request.pitch = 25.0f;
        } else {
            std::string figure = unit->look;
            if (const auto colon = figure.find(':'); colon != std::string::npos)
                figure[colon] = '_';
            icon.request.figure = figure;
            icon.request.clip = "Idle";
            icon.request.yaw = 25.0f;
            icon.request.pitch = 10.0f;
        }
        out.push_back(std::move(icon));
    }
    return out;
}

// The death screen's slideshow: the two Burst bosses' cores and the titan's head, each from its
// front (content/UI/city/).
std::vector<iconbake::IconEntry> BurstPictures() {
    const struct {
        const char* model;
        float yaw;
    } shots[] = {{"city/boss/titan_core.vox", 210.0f},
                 {"city/boss/sentinel_core.vox", 150.0f},
                 {"city/boss/titan_head.vox", 200.0f}};
    std::vector<iconbake::IconEntry> out;
    for (int i = 0; i < 3; ++i) {
        iconbake::IconEntry icon;
        icon.path = "UI/city/dead_" + std::to_string(i) + ".png";
        icon.request.model = shots[i].model;
        icon.request.size = 512;
        icon.request.yaw = shots[i].yaw;
        icon.request.pitch = 12.0f;
        out.push_back(std::move(icon));
    }
    return out;
}

// The car buttons' pictures: each car's shell from the front left, a little from above.
std::vector<iconbake::IconEntry> CarIcons() {
    std::vector<iconbake::IconEntry> out;
    for (const char* name : {"sedan", "pickup", "coupe"}) {
        iconbake::IconEntry icon;
        icon.path = std::string("Icons/city/car_") + name + ".png";
        icon.request.model = std::string("city/vehicles/car_") + name + ".vox";
        icon.request.size = 160;
        icon.request.yaw = 215.0f;
        icon.request.pitch = 18.0f;
        out.push_back(std::move(icon));
    }
    return out;
}

// The Invade unit buttons' pictures: every unit template of both sides as the field shows it,
// a little turned, in its rest pose.
std::vector<iconbake::IconEntry> InvadeIcons() {
    std::vector<iconbake::IconEntry> out;
    const engine::PackagedFiles files(BRICKFALL_SOURCE_DIR "/content");
    const Classic::InvadeTables tables = Classic::LoadInvadeTables(files);
    if (!tables) {
        std::fprintf(stderr, "iconbake: %s\n", tables.error.c_str());
        return out;
    }
    for (const auto* side : {&tables.enemies, &tables.humans}) {
        for (const Classic::InvadeUnitRow& row : *side) {
            iconbake::IconEntry entry;
            entry.path = row.icon;
            entry.request.size = 160;
            entry.request.yaw = 25.0f;
            entry.request.pitch = 12.0f;
            entry.request.build = [row](engine::Engine& e, game::FigureModels& models) {
                engine::GameObject* unit =
                    Classic::invade_build::BuildUnitFigure(e, models, row, nullptr);
                // The picture frames the figure itself, whatever its size on the field.
                unit->SetLocalScale(glm::vec3(1.0f));
                return unit;
            };
            out.push_back(std::move(entry));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders voxel figures and models to PNG pictures"};
    iconbake::IconRequest request;
    std::string out = "icon.png", sheet, citySheet;
    bool icons = false, labIcons = false, classic = false, sandbox = false, burst = false,
         cars = false, game = false, invade = false;
    app.add_option("--figure", request.figure, "Figure kit name (humanoid_soldier, car_red, ...)");
    app.add_option("--model", request.model, "Content path of a single .vox model");
    app.add_option("--clip", request.clip, "Pose: a clip of the figure's library");
    app.add_option("--time", request.clipTime, "Seconds into the clip");
    app.add_option("--size", request.size, "Picture edge in pixels")->check(CLI::Range(16, 2048));
    app.add_option("--yaw", request.yaw, "Degrees round the vertical; 0 faces the figure");
    app.add_option("--pitch", request.pitch, "Degrees down onto the figure");
    app.add_option("--out", out, "PNG to write");
    app.add_flag("--icons", icons, "Rewrite the committed icons under content/Icons/");
    app.add_flag("--classic", classic,
                 "Rewrite the classic hub's pictures under content/UI/classic/");
    app.add_flag(
        "--game", game,
        "Rewrite the free-roam sandbox panel's entry icons under content/UI/classic/game/");
    app.add_option("--sheet", sheet, "Write the figures' contact sheet to this PNG");
    app.add_flag("--sandbox", sandbox,
                 "Rewrite the box view's unit pictures (content/Icons/city/sandbox/)");
    app.add_flag("--cars", cars,
                 "Rewrite the car buttons' pictures (content/Icons/city/car_*.png)");
    app.add_flag("--burst", burst, "Rewrite the death screen's boss pictures (content/UI/city/)");
    app.add_flag("--invade", invade,
                 "Rewrite the Invade unit buttons' pictures (content/UI/classic/invade/)");
    app.add_flag("--lab", labIcons, "Rewrite the lab's monster pictures (content/Lab/)");
    app.add_option("--city-sheet", citySheet,
                   "Write the contact sheet of the city's buildings and props to this PNG");
    CLI11_PARSE(app, argc, argv);

    auto baker = iconbake::IconBaker::Create();
    if (!baker) return 1;
    if (!sheet.empty()) {
        if (!baker->ContactSheet(1800, 560).SavePng(sheet)) return 1;
        std::printf("wrote %s\n", sheet.c_str());
        return 0;
    }
    if (labIcons || sandbox || burst || cars) {
        for (const iconbake::IconEntry& icon : cars      ? CarIcons()
                                               : burst   ? BurstPictures()
                                               : sandbox ? SandboxIcons()
                                                         : LabIcons()) {
            const auto image = baker->Bake(icon.request);
            const std::string path = BRICKFALL_SOURCE_DIR "/content/" + icon.path;
            if (!image || !image->SavePng(path)) return 1;
            std::printf("wrote %s\n", path.c_str());
        }
        return 0;
    }
    if (!citySheet.empty()) {
        if (!baker->CitySheet(BRICKFALL_SOURCE_DIR "/content/city/world", 8, 200)
                 .SavePng(citySheet))
            return 1;
        std::printf("wrote %s\n", citySheet.c_str());
        return 0;
    }
    if (icons) {
        for (const iconbake::IconEntry& icon : iconbake::IconBaker::CommittedIcons()) {
            const auto image = baker->Bake(icon.request);
            const std::string path = BRICKFALL_SOURCE_DIR "/content/" + icon.path;
            if (!image || !image->SavePng(path)) return 1;
            std::printf("wrote %s\n", path.c_str());
        }
        return 0;
    }
    if (invade) {
        std::filesystem::create_directories(BRICKFALL_SOURCE_DIR "/content/UI/classic/invade");
        const auto entries = InvadeIcons();
        if (entries.empty()) return 1;
        for (const iconbake::IconEntry& icon : entries) {
            const auto image = baker->Bake(icon.request);
            const std::string path = BRICKFALL_SOURCE_DIR "/content/" + icon.path;
            if (!image || !image->SavePng(path)) return 1;
            std::printf("wrote %s\n", path.c_str());
        }
        return 0;
    }
    if (game) {
        namespace fs = std::filesystem;
        // Every entry of the sandbox panel, named <TAB>_<index>.png as its table names it.
        const fs::path folder = fs::path(BRICKFALL_SOURCE_DIR) / "content/UI/classic/game";
        fs::create_directories(folder);
        const int counts[] = {4, 3, 4, 1, 3, 6, 2};
        for (int tab = 0; tab < 7; ++tab) {
            const auto type = static_cast<Classic::ITEM_TYPE>(tab);
            for (int index = 0; index < counts[tab]; ++index) {
                iconbake::IconRequest entry;
                entry.build = [type, index](engine::Engine& e, game::FigureModels&) {
                    return Classic::MakeEntryLook(e, type, index);
                };
                entry.size = 256;
                entry.yaw = type == Classic::ITEM_TYPE::OTHERS ? 70.0f : 25.0f;
                const auto image = baker->Bake(entry);
                const fs::path path = folder / (std::string(Classic::ItemTypeName(type)) + "_" +
                                                std::to_string(index) + ".png");
                if (!image || !image->SavePng(path.string())) return 1;
                std::printf("wrote %s\n", path.string().c_str());
            }
        }
        return 0;
    }
    if (classic) {
        for (const iconbake::IconEntry& icon : iconbake::IconBaker::ClassicIcons()) {
            const auto image = baker->Bake(icon.request);
            const std::string path = BRICKFALL_SOURCE_DIR "/content/" + icon.path;
            if (!image || !image->SavePng(path)) return 1;
            std::printf("wrote %s\n", path.c_str());
            if (icon.path.find("weapon_") == std::string::npos) continue;
            const std::string shadow = path.substr(0, path.size() - 4) + "_shadow.png";
            if (!iconbake::IconBaker::Silhouette(*image).SavePng(shadow)) return 1;
            std::printf("wrote %s\n", shadow.c_str());
        }
        return 0;
    }
    if (request.figure.empty() == request.model.empty()) {
        std::fprintf(stderr, "iconbake: give one of --figure or --model\n");
        return 2;
    }
    const auto image = baker->Bake(request);
    if (!image || !image->SavePng(out)) return 1;
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
