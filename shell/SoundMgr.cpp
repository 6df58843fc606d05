#include "shell/SoundMgr.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "shell/NewDataMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {
namespace {

void WarnMissing(std::string_view name) {
    engine::Log::Warning("未找到" + std::string(name) + "音效");
}

engine::AudioPlayerComponent* MakePlayer(engine::GameObject& parent, std::string name, bool loop) {
    engine::GameObject* object = parent.OwnerEngine().CreateObject(std::move(name), &parent);
    auto* player = object->Add<engine::AudioPlayerComponent>();
    player->Player().SetLoop(loop);
    player->Player().SetVolume(1.0f);
    player->Player().SetPlayOnCreation(false);
    // Made inside a scene build, the object's enabled hooks run only once the builder returns;
    // a sound the builder asks for right after must not be lost, so the player is live from now
    // (the hook, when it comes, finds it enabled already).
    if (object->ActiveInHierarchy()) player->Player().SetEnabled(true);
    return player;
}

}  // namespace

SoundMgr& SoundMgr::Instance() {
    if (SoundMgr* existing = instance.Get()) return *existing;
    engine::GameObject* object = engine::Engine::Current()->CreateObject("SoundMgr");
    SoundMgr* service = object->Add<SoundMgr>();
    object->KeepAcrossScenes();
    instance = service;
    service->Init();
    return *service;
}

void SoundMgr::Init() {
    soundDict.clear();
    if (const auto* resources = OwnerEngine().Service<engine::Resources>()) {
        for (const Sounds::Entry& entry : Sounds::kAll) {
            if (auto clip = engine::AudioClip::Load(*resources, entry.resourcePath)) {
                soundDict.emplace(std::string(entry.name), std::move(*clip));
            }
        }
    }
    // A second Init replaces the players rather than adding more.
    for (const auto* old : {audioBgm.Get(), audioSfx.Get()}) {
        if (old != nullptr) OwnerEngine().Destroy(&old->Object());
    }
    audioBgm = MakePlayer(Object(), "AudioBgm", true);
    audioSfx = MakePlayer(Object(), "AudioSfx", false);
}

void SoundMgr::PlayOneShot(std::string_view name) {
    if (engine::AudioPlayerComponent* sfx = audioSfx.Get()) {
        PlayOneShot(sfx->Player(), name);
    }
}

void SoundMgr::PlayOneShot(engine::AudioPlayer& audio, std::string_view name) {
    if (!NewDataMgr::Instance().Sound()) return;
    const engine::AudioClip* clip = Find(name);
    if (clip == nullptr) {
        WarnMissing(name);
        return;
    }
    audio.PlayOneShot(*clip);
}

void SoundMgr::PlayBgm() {
    if (!NewDataMgr::Instance().Music()) return;
    engine::AudioPlayerComponent* bgm = audioBgm.Get();
    if (bgm == nullptr) return;
    bgm->SetEnabled(true);
    const engine::AudioClip* clip = Find(Sounds::Bgm);
    if (clip == nullptr) {
        WarnMissing(Sounds::Bgm);
        return;
    }
    bgm->Player().SetClip(*clip);
    bgm->Player().Play();
}

void SoundMgr::StopBgm() {
    if (engine::AudioPlayerComponent* bgm = audioBgm.Get()) {
        bgm->Player().Pause();
        bgm->SetEnabled(false);
    }
}

bool SoundMgr::OncePlayed() {
    return Instance().oncePlayed;
}

void SoundMgr::SetOncePlayed(bool played) {
    SoundMgr& self = Instance();
    self.oncePlayed = played;
    if (!played) return;
    // Owned by the service, so the reset goes with it; each set schedules its own reset.
    const engine::Ref<SoundMgr> owner(&self);
    self.OwnerEngine().Timers().After(
        kOnceSeconds,
        [owner] {
            if (SoundMgr* service = owner.Get()) service->oncePlayed = false;
        },
        engine::ClockKind::Real, owner);
}

const engine::AudioClip* SoundMgr::Find(std::string_view name) const {
    const auto found = soundDict.find(name);
    return found != soundDict.end() ? &found->second : nullptr;
}

}  // namespace Tarnok
