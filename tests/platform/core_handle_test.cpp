// Generation-checked handles: a handle goes stale with its target and stays stale when the slot
// is reused.
#include <gtest/gtest.h>

#include "platform/handle.h"
#include "platform/ref.h"
#include "support/runtime_fixture.h"

namespace {

TEST(Handles, StaleAfterReleaseAndNotResurrectedBySlotReuse) {
  int a = 0, b = 0;
  gw::Handle ha = gw::HandleTable::acquire(&a);
  EXPECT_EQ(gw::HandleTable::get(ha), &a);
  gw::HandleTable::release(ha);
  EXPECT_EQ(gw::HandleTable::get(ha), nullptr);
  gw::Handle hb = gw::HandleTable::acquire(&b);
  EXPECT_EQ(hb.index, ha.index) << "the freed slot is reused";
  EXPECT_NE(hb, ha);
  EXPECT_EQ(gw::HandleTable::get(ha), nullptr);
  EXPECT_EQ(gw::HandleTable::get(hb), &b);
  gw::HandleTable::release(ha);  // a second release of the old handle leaves the new one alone
  EXPECT_EQ(gw::HandleTable::get(hb), &b);
  gw::HandleTable::release(hb);
  EXPECT_EQ(gw::HandleTable::get(gw::Handle{}), nullptr);
  EXPECT_EQ(gw::HandleTable::get(gw::Handle{0xfffffff0u, 1}), nullptr);
}

class SceneHandles : public gw::test::RuntimeTest {};

TEST_F(SceneHandles, ARefToADestroyedObjectStaysAbsentWhenANewObjectTakesItsSlot) {
  start([](gw::Scene& s) { s.createObject("Old"); });
  gw::GameObject* old = scene().find("Old");
  gw::Ref<gw::GameObject> ref = old;
  gw::Handle oldHandle = old->handle();
  scene().destroy(*old);
  rt().frame();
  EXPECT_FALSE(ref.alive());
  auto& fresh = scene().createObject("New");
  EXPECT_EQ(fresh.handle().index, oldHandle.index);
  EXPECT_FALSE(ref.alive());
  EXPECT_TRUE(ref.isSet());
  EXPECT_EQ(gw::Ref<gw::GameObject>(&fresh).get(), &fresh);
}

}  // namespace
