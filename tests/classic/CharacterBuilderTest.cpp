// The classic character built on the figure kit: its weapon places per mode, its guns' numbers
// from the hub's table, and a first frame with its set-up.

#include "ClassicFixture.h"
#include "classic/Bullet.h"
#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/CharacterBuilder.h"
#include "classic/Character_Animation.h"
#include "classic/Character_Movement.h"
#include "classic/Weapon.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/physics/Colliders.h"
#include "engine/resources/PackagedFiles.h"
#include "game/figure/FigureModels.h"
#include "shell/PoolMgr.h"

namespace Classic::testing {
namespace {

// Character keeps its energy and its current, main and other weapon in statics, which would carry
// over from one test to the next. They are reset both before and after each test.
class CharacterBuilderTest : public ClassicFixture {
protected:
    CharacterBuilderTest() {
        Character::ResetStatics();
        // A failed load is reported in tables.error and not thrown, which is why the first test
        // checks that text before it builds anything.
        tables = LoadClassicTables(*engine.Service<engine::PackagedFiles>());
    }
    ~CharacterBuilderTest() override { Character::ResetStatics(); }

    ClassicTables tables;
    game::FigureModels models{std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"};
};

// Place 0 stays empty and gun id n sits at place n + 1, so six guns fill places 1 to 6 and the
// three sandbox tools follow at 7 to 9. That makes the 10 entries checked below.
TEST_F(CharacterBuilderTest, TheFreeRoamCharacterHoldsSixGunsAndTheSandboxToolsAtTheirPlaces) {
    ASSERT_TRUE(tables.error.empty()) << tables.error;
    const CharacterParts parts = BuildCharacter(
        engine, models, tables.weapons,
        {.mode = GAMEMODE::Sandbox, .position = {1.0f, 0.0f, 2.0f}, .sandboxTools = true});
    ASSERT_NE(parts.character, nullptr);
    Character& self = *parts.character;
    ASSERT_EQ(self.weapons.size(), 10u);
    EXPECT_EQ(self.Place(0), nullptr);
    for (int place = 1; place <= 6; ++place) {
        EXPECT_EQ(self.Place(place)->id, place - 1);
        EXPECT_EQ(self.Place(place)->type, WEAPON_TYPE::MAIN);
    }
    EXPECT_EQ(self.Place(7)->type, WEAPON_TYPE::SERINGE);
    EXPECT_EQ(self.Place(8)->type, WEAPON_TYPE::WATER);
    EXPECT_EQ(self.Place(9)->type, WEAPON_TYPE::FIRE);
    EXPECT_NE(self.Place(6)->magazine.Get(), nullptr) << "gun 5 carries a magazine";
    for (const engine::AudioPlayerComponent* sound :
         {self.movement->audioSource.Get(), self.audio_Dead.Get(), self.Place(6)->reloadAudio.Get(),
          self.Place(9)->audioSource.Get(), self.gravyWeapon->audioSource.Get()}) {
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->Player().Clip().has_value()) << "a generated clip for every sound";
    }
    // The character's set-up runs in the first frame, and the statics read below are filled by it.
    frames.Step();
    EXPECT_EQ(Character::Energy(), 10.0f);
    EXPECT_EQ(Character::CurrentWeapon(), self.gravyWeapon.Get());
    EXPECT_TRUE(self.gravyWeapon->Object().ActiveInHierarchy());
    EXPECT_FALSE(self.Place(1)->Object().ActiveSelf());
    // Place 7 is the first of the sandbox tools.
    EXPECT_EQ(Character::OtherWeapon(), self.Place(7));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(CharacterBuilderTest, StarHoldsThirteenGunsWithTheTablesNumbersAndRocketsWhereFlagged) {
    // Chosen before the character is built and its first frame runs. Weapon id 7 is then expected
    // at place 8.
    DataMgr::WeaponIndex = 7;
    const CharacterParts parts =
        BuildCharacter(engine, models, tables.weapons, {.mode = GAMEMODE::Star});
    ASSERT_NE(parts.character, nullptr);
    Character& self = *parts.character;
    // The empty place 0 and the 13 guns.
    ASSERT_EQ(self.weapons.size(), 14u);
    for (int id = 0; id < 13; ++id) {
        const WeaponRow& row = tables.weapons[static_cast<std::size_t>(id)];
        const Weapon& gun = *self.Place(id + 1);
        EXPECT_EQ(gun.id, id);
        // The gun holds whole damage, so any fraction in the table's row is dropped before
        // comparing.
        EXPECT_EQ(gun.defaultDamage, static_cast<int>(row.damage)) << id;
        EXPECT_EQ(gun.amount, row.amount) << id;
        const Bullet* round = gun.bullet->Get<Bullet>();
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->rocket, row.rocket) << id;
    }
    EXPECT_TRUE(tables.weapons[7].rocket) << "at least the rocket launcher fires rockets";
    frames.Step();
    EXPECT_EQ(Character::MainWeapon(), self.Place(8)) << "the chosen weapon 7";
    EXPECT_TRUE(self.Place(8)->Object().ActiveSelf());
}

TEST_F(CharacterBuilderTest, ABuiltBulletFliesOnThePhysicsAndHurtsAUnitWithAStaticCollider) {
    const CharacterParts parts =
        BuildCharacter(engine, models, tables.weapons, {.mode = GAMEMODE::Sandbox});
    ASSERT_NE(parts.bullet, nullptr);
    engine::GameObject* target = engine.CreateObject("Target");
    target->SetTag("Enemy");
    target->SetPosition({0.0f, 0.0f, 6.0f});
    // Lifts the capsule off the ground, so that a shot flying level at height 1 meets it.
    target->Add<engine::CapsuleCollider>()->SetCenter({0.0f, 0.9f, 0.0f});
    auto* unit = target->Add<SandboxItem>();
    unit->type = ITEM_TYPE::ENEMIES;
    unit->movable = true;
    unit->Init(false);
    // One frame with the target in place before the shot is fired.
    frames.Step();

    // Taken from the pool, as the bullet is recycled at the end of its flight. With no rotation it
    // flies along z, towards the target 6 units away.
    engine::GameObject* shot =
        Tarnok::PoolMgr::Instance().Get(*parts.bullet, {0.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    Bullet* round = shot->Get<Bullet>();
    ASSERT_NE(round, nullptr);
    // The second argument is the damage: the unit ends at 88, which is 100 less 12.
    round->Init(30.0f, 12.0f, 100.0f, engine::ObjectRef(&parts.character->Object()));
    // Stops as soon as the bullet is recycled. The cap of 60 frames turns a miss into a failed
    // check and not an endless loop.
    for (int i = 0; i < 60 && round->inited; ++i)
        frames.Step();
    EXPECT_FALSE(round->inited) << "recycled at the contact";
    EXPECT_EQ(unit->currHealth, 88.0f);
}

// The four clip events reach the character through the figure's own animator: the reload clip
// played on the rig brings gun 5's magazine back, and the holster, reload-end and can-shoot
// events act at once when the animator raises them.
TEST_F(CharacterBuilderTest, TheRigsClipEventsReachTheCharacter) {
    const CharacterParts parts =
        BuildCharacter(engine, models, tables.weapons, {.mode = GAMEMODE::Sandbox});
    ASSERT_NE(parts.character, nullptr);
    Character& self = *parts.character;
    engine::AnimatorComponent* animator = self.animation->animator.Get();
    ASSERT_NE(animator, nullptr);
    frames.Step();

    Weapon& reloadGun = *self.Place(6);
    ASSERT_EQ(reloadGun.id, Weapon::kReloadId);
    // Switch_Weapon(1) brings out the main weapon, so gun 5 has to be made the main one first.
    Character::SetMainWeapon(&reloadGun);
    self.Switch_Weapon(1);
    ASSERT_TRUE(self.holstered);
    // Fired by hand with no frame in between, so neither the clip nor the interval's fallback can
    // have shown the gun.
    animator->FireEvent("OnAnimationEndedHolster");
    EXPECT_TRUE(reloadGun.Object().ActiveSelf()) << "shown at the clip's end, not the fallback";
    EXPECT_FALSE(self.gravyWeapon->Object().ActiveSelf());
    EXPECT_FALSE(self.animation->GetBool("Holstered"));
    // The event shows the gun, but the switch lasts until its interval has run out. The shot below
    // has to wait for that.
    frames.RunFor(Character::kHolsterTime + 0.05);

    // One shot hides the magazine; the reload clip on layer 4 shows it again.
    self.ShootState(true);
    // The trigger is held for a single frame, which makes one shot.
    frames.Step();
    self.ShootState(false);
    ASSERT_NE(reloadGun.magazine.Get(), nullptr);
    EXPECT_FALSE(reloadGun.magazine->ActiveSelf()) << "out with the shot";
    // No event is fired by hand here. The clip itself has to reach the point where the magazine
    // comes back.
    frames.RunFor(1.4);
    EXPECT_TRUE(reloadGun.magazine->ActiveSelf()) << "back from the reload clip";

    // Reload end holds gun 5 back (its 0.75 s wait); the can-shoot event releases it.
    reloadGun.CanShoot = false;
    animator->FireEvent("OnAnimationEndedReload");
    EXPECT_FALSE(reloadGun.CanShoot);
    animator->FireEvent("OnWeaponCanShoot");
    EXPECT_TRUE(reloadGun.CanShoot);
    // Any other gun shoots again at the reload's end.
    Character::SetMainWeapon(self.Place(1));
    // Sets the weapon in hand directly, without a holster, so the next reload event finds place 1
    // and not gun 5.
    Character::SetCurrentWeapon(self.Place(1));
    self.Place(1)->CanShoot = false;
    animator->FireEvent("OnAnimationEndedReload");
    EXPECT_TRUE(self.Place(1)->CanShoot);
    // An event name that nobody handles would log this warning, so its absence shows that all the
    // events raised above found a receiver.
    EXPECT_FALSE(LogHas(log, engine::LogLevel::Warning, "has no handler"));
}

// On the stock rig the holster clip's own end event finishes a switch, before the interval's
// fallback would.
TEST_F(CharacterBuilderTest, TheHolsterClipFinishesASwitchBeforeTheIntervalRunsOut) {
    const CharacterParts parts =
        BuildCharacter(engine, models, tables.weapons, {.mode = GAMEMODE::Sandbox});
    ASSERT_NE(parts.character, nullptr);
    Character& self = *parts.character;
    frames.Step();
    Weapon& gun = *self.Place(1);
    // The gun has to start hidden, or finding it active later would not show that the clip brought
    // it out.
    ASSERT_FALSE(gun.Object().ActiveSelf());
    self.Switch_Weapon(1);
    // Stops 0.02 s before the interval ends. The gun is already out while `holstered` is still
    // set, so it must have been the clip's event that showed it.
    frames.RunFor(Character::kHolsterTime - 0.02);
    EXPECT_TRUE(self.holstered) << "the interval still runs";
    EXPECT_TRUE(gun.Object().ActiveSelf()) << "shown by the clip's end event";
    EXPECT_FALSE(self.gravyWeapon->Object().ActiveSelf());
    EXPECT_FALSE(self.animation->GetBool("Holstered"));
}

TEST_F(CharacterBuilderTest, AShortWeaponsTableBuildsNothing) {
    // Five rows where 13 are needed. The builder must return no character at all, not one with
    // some places empty, and log the reason.
    std::vector<WeaponRow> short_(tables.weapons.begin(), tables.weapons.begin() + 5);
    EXPECT_EQ(BuildCharacter(engine, models, short_, {}).character, nullptr);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "needs the 13 guns"));
}

}  // namespace
}  // namespace Classic::testing
