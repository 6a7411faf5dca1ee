#include "wadlevel/doom_specials.h"

#include <gtest/gtest.h>

namespace {

using wadlevel::Action;
using wadlevel::Activation;
using wadlevel::DoorKey;

struct SpecialCase {
  int16_t number;
  Activation activation;
  bool repeatable;
  Action action;
  int amount = 0;
  DoorKey key = DoorKey::kNone;
};

TEST(DoomSpecials, EachKindOfTriggerAndAction) {
  const SpecialCase cases[] = {
      {1, Activation::kManual, true, Action::kDoorOpenWaitClose},
      {26, Activation::kManual, true, Action::kDoorOpenWaitClose, 0, DoorKey::kBlue},
      {4, Activation::kWalk, false, Action::kDoorOpenWaitClose},
      {90, Activation::kWalk, true, Action::kDoorOpenWaitClose},
      {29, Activation::kSwitch, false, Action::kDoorOpenWaitClose},
      {63, Activation::kSwitch, true, Action::kDoorOpenWaitClose},
      {46, Activation::kShoot, true, Action::kDoorOpen},
      {137, Activation::kSwitch, false, Action::kDoorOpen, 0, DoorKey::kYellow},
      {88, Activation::kWalk, true, Action::kLift},
      {62, Activation::kSwitch, true, Action::kLift},
      {23, Activation::kSwitch, false, Action::kFloorLowerToLowestNeighbour},
      {24, Activation::kShoot, false, Action::kFloorRaiseToLowestNeighbourCeiling},
      {140, Activation::kSwitch, false, Action::kFloorRaiseBy, 512},
      {41, Activation::kSwitch, false, Action::kCeilingLowerToFloor},
      {35, Activation::kWalk, false, Action::kLightTo, 35},
      {138, Activation::kSwitch, true, Action::kLightTo, 255},
      {11, Activation::kSwitch, false, Action::kExit},
      {51, Activation::kSwitch, false, Action::kSecretExit},
      {52, Activation::kWalk, false, Action::kExit},
      {124, Activation::kWalk, false, Action::kSecretExit},
      {39, Activation::kWalk, false, Action::kUnsupported},
      {9, Activation::kSwitch, false, Action::kUnsupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const auto special = wadlevel::FindLineSpecial(c.number);
    ASSERT_TRUE(special);
    EXPECT_EQ(special->activation, c.activation);
    EXPECT_EQ(special->repeatable, c.repeatable);
    EXPECT_EQ(special->action, c.action);
    EXPECT_EQ(special->amount, c.amount);
    EXPECT_EQ(special->key, c.key);
    EXPECT_EQ(special->action == Action::kUnsupported, !special->unsupported.empty());
  }
  EXPECT_EQ(wadlevel::FindLineSpecial(39)->unsupported, "teleporter");
  for (int16_t missing : {0, 78, 85, 142, -1, 12345})
    EXPECT_FALSE(wadlevel::FindLineSpecial(missing));
}

TEST(DoomSpecials, SectorTypesThatBecomeFlags) {
  EXPECT_EQ(wadlevel::SectorTypeAsFlags(7).flags, 2048u);
  EXPECT_EQ(wadlevel::SectorTypeAsFlags(5).flags, 2048u);
  EXPECT_EQ(wadlevel::SectorTypeAsFlags(16).flags, 4096u);
  EXPECT_EQ(wadlevel::SectorTypeAsFlags(9).flags, 524288u);
  for (int16_t dropped : {0, 1, 4, 8, 11, 17, 99}) {
    EXPECT_FALSE(wadlevel::SectorTypeAsFlags(dropped).converted) << dropped;
    EXPECT_EQ(wadlevel::SectorTypeAsFlags(dropped).flags, 0u);
  }
  EXPECT_EQ(wadlevel::SectorTypeName(17), "light flickers");
}

}  // namespace
