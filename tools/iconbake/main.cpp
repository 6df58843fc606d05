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
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "classic/ClassicTypes.h"
#include "classic/game/GameSandbox.h"
#include "engine/core/Engine.h"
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders voxel figures and models to PNG pictures"};
    iconbake::IconRequest request;
    std::string out = "icon.png", sheet, citySheet;
    bool icons = false, labIcons = false, classic = false, game = false;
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
    if (labIcons) {
        for (const iconbake::IconEntry& icon : LabIcons()) {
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
