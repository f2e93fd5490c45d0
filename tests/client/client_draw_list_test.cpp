// Gathering a scene into draw batches: what is drawn, where, and in which colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/client/camera_source.h"
#include "app/client/draw_list.h"
#include "platform/media/model.h"
#include "platform/media/particle_system.h"
#include "platform/media/renderer.h"
#include "platform/ui/canvas.h"
#include "support/allocation_counter.h"
#include "support/runtime_fixture.h"

namespace gw::test {
namespace {

// Builds small scenes in code, runs them through client::gatherScene and checks the DrawList that
// comes out, with no window or picture involved. A test fills its scene in the callback given to
// start, mostly through mesh(), then gathers and looks up batches by mesh with at(). Tests about
// storage keep a DrawList of their own and gather into it again, while the others use gather(),
// which starts from an empty list. Ordering, culling and detail depend on a camera, which
// forwardView supplies through the options' view pointer.
class DrawListTest : public RuntimeTest {
 protected:
  // Returns the renderer, not the object, so a test can chain the one setting it cares about; the
  // object and its transform are reached back through gameObject().
  MeshRenderer& mesh(Scene& s, const char* name, MeshPrimitive p, GameObject* parent = nullptr) {
    GameObject& o = s.createObject(name, parent);
    auto& r = o.addComponent<MeshRenderer>();
    r.setMesh(p);
    return r;
  }
  // The list is new on every call, so nothing gathered earlier, neither instances nor storage, can
  // affect the result. A test about reuse has to call gatherScene with a list it keeps.
  client::DrawList gather(client::GatherOptions o = {}) {
    client::DrawList list;
    client::gatherScene(scene(), o, list);
    return list;
  }
  // The enumerator's value is the batch's index in DrawList::opaque and also what
  // SeeThroughInstance::mesh is compared with, so the enum and the batches must keep the same
  // order.
  static std::size_t at(MeshPrimitive p) { return static_cast<std::size_t>(p); }
};

// Six renderers are made and three may be drawn: A and B share the box batch and C is alone in the
// sphere batch. The other three are each left out for a different reason: a disabled renderer, an
// inactive parent and a canvas above.
TEST_F(DrawListTest, DrawsOnlyShownRenderersBatchedByMesh) {
  start([&](Scene& s) {
    mesh(s, "A", MeshPrimitive::Box);
    mesh(s, "B", MeshPrimitive::Box);
    mesh(s, "C", MeshPrimitive::Sphere);
    mesh(s, "Off", MeshPrimitive::Box).setEnabled(false);
    GameObject& hidden = s.createObject("Hidden");
    mesh(s, "Child", MeshPrimitive::Box, &hidden);
    // Only the parent is switched off. The child's own renderer and object stay on, so gathering
    // has to respect the state of the ancestors.
    hidden.setActive(false);
    GameObject& ui = s.createObject("Canvas");
    ui.addComponent<Canvas>();
    mesh(s, "UnderCanvas", MeshPrimitive::Box, &ui);
  });
  client::DrawList list = gather();
  EXPECT_EQ(list.opaque[at(MeshPrimitive::Box)].size(), 2u);
  EXPECT_EQ(list.opaque[at(MeshPrimitive::Sphere)].size(), 1u);
  // The total catches an instance that landed in some other batch, which the two sizes above would
  // miss.
  EXPECT_EQ(list.instanceCount(), 3u);
}

TEST_F(DrawListTest, ComposesPosesDownTheTree) {
  start([&](Scene& s) {
    GameObject& parent = s.createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    // The child's local z of 1 is doubled by the parent's scale and turned by 90 degrees onto the
    // x axis, so it ends two units from the parent's (10, 0, 0).
    mesh(s, "Child", MeshPrimitive::Box, &parent)
        .gameObject()
        .transform()
        .setLocalPosition({0, 0, 1});
  });
  client::DrawList list = gather();
  const client::MeshInstance& m = list.opaque[at(MeshPrimitive::Box)].at(0);
  // The expected point comes from the transform itself, so the test holds gathering and Transform
  // to the same answer instead of repeating the arithmetic.
  Vec3 expected = scene().find("/Parent/Child")->transform().position();
  // Elements 12 to 14 hold the translation, as the matrix is stored column by column.
  EXPECT_NEAR(m.model[12], expected.x, 1e-4);
  EXPECT_NEAR(m.model[13], expected.y, 1e-4);
  EXPECT_NEAR(m.model[14], expected.z, 1e-4);
  // The first column is where the unit x axis goes. Rotation keeps its length, so the length is
  // the inherited scale of 2.
  EXPECT_NEAR(Vec3(m.model[0], m.model[1], m.model[2]).length(), 2, 1e-4) << "scale lost";
}

TEST_F(DrawListTest, CarriesMaterialTextureAndScrollingOffset) {
  // Kept outside the callback so that the material can still be changed once the scene has
  // started.
  Material* mat = nullptr;
  start([&](Scene& s) {
    Texture& tex = s.addAsset<Texture>("Arrows");
    tex.setPattern(TexturePattern::Arrow);
    tex.setColor({1, 1, 0, 1});
    tex.setColor2({0, 0, 0, 1});
    tex.setTiling({3, 1});
    mat = &s.addAsset<Material>("Road");
    mat->setColor({0.5f, 1, 1, 1});
    mat->setMainTexture(&tex);
    mesh(s, "Sign", MeshPrimitive::Quad).setMaterial(mat);
    mesh(s, "Glass", MeshPrimitive::Box).setMaterial(&s.addAsset<Material>("Glass"));
    // An alpha below 1 is what moves the box out of the opaque batches. The cast is unchecked and
    // relies on the asset of this name having been added as a Material just above.
    static_cast<Material*>(s.findAsset("Glass"))->setColor({1, 1, 1, 0.4f});
  });
  // Set after the start, as a scrolling road would do it, so the offset must be read from the
  // material when gathering. It arrives in uv[2], behind the tiling of 3 in uv[0].
  mat->setMainTextureOffset({0.25f, 0});
  client::DrawList list = gather();
  const client::MeshInstance& m = list.opaque[at(MeshPrimitive::Quad)].at(0);
  EXPECT_FLOAT_EQ(m.color1[0], 0.5f);  // material times the texture's first colour
  EXPECT_FLOAT_EQ(m.color1[2], 0);
  EXPECT_FLOAT_EQ(m.color2[1], 0);
  EXPECT_FLOAT_EQ(m.uv[0], 3);
  EXPECT_FLOAT_EQ(m.uv[2], 0.25f);
  EXPECT_FLOAT_EQ(m.layer[0], static_cast<float>(TexturePattern::Arrow));
  ASSERT_EQ(list.seeThrough.size(), 1u) << "see-through glass is drawn apart";
  // See-through instances share one list instead of a batch per mesh, so each entry has to say
  // which mesh it is.
  EXPECT_EQ(list.seeThrough[0].mesh, at(MeshPrimitive::Box));
}

TEST_F(DrawListTest, ParticlesShowWhilePlayingAndStayBounded) {
  ParticleSystem* ps = nullptr;
  start([&](Scene& s) { ps = &s.createObject("Dust").addComponent<ParticleSystem>(); });
  rt().runFor(1);
  ASSERT_TRUE(ps->isPlaying());
  // The braces fill GatherOptions in order: the time, the switch for shadow blobs, the model
  // library and the view. The particles are gathered for the clock's present time.
  client::DrawList list = gather({rt().clock().time(), false});
  EXPECT_GT(list.particles.size(), 5u);
  EXPECT_LE(list.particles.size(), static_cast<std::size_t>(client::kMaxParticlesPerEffect));
  ps->stop();
  // No frame runs between stop() and this gather, so the particles must vanish at once rather than
  // live out their time.
  EXPECT_TRUE(gather({rt().clock().time(), false}).particles.empty());
}

// Snowfall is an emitter turned over and widened: its particles fall below it and spread wide.
TEST_F(DrawListTest, AnEmittersRotationAndScaleShapeItsParticles) {
  GameObject* upright = nullptr;
  GameObject* turned = nullptr;
  start([&](Scene& s) {
    upright = &s.createObject("Dust");
    upright->addComponent<ParticleSystem>();
    turned = &s.createObject("Snowfall");
    turned->addComponent<ParticleSystem>();
    // Placed 100 units to the side so that the two clouds can be told apart by x alone in the loop
    // below.
    turned->transform().setLocalPosition({100, 20, 0});
    // Half a turn about x points the emitter's up direction down, while the scale that follows
    // widens it twentyfold in x and z and leaves y alone.
    turned->transform().setLocalEulerAngles({180, 0, 0});
    turned->transform().setLocalScale({20, 1, 20});
  });
  rt().runFor(1.5);
  client::DrawList list = gather({rt().clock().time(), false});
  float uprightSpread = 0, turnedSpread = 0;
  for (const client::ParticleSprite& p : list.particles) {
    // The halfway line between the emitters at x = 0 and x = 100. It sorts correctly as long as
    // neither cloud spreads 50 units.
    if (p.x < 50) {
      EXPECT_GE(p.y, 0) << "an upright emitter's particles rise";
      uprightSpread = std::max(uprightSpread, std::abs(p.x));
    } else {
      EXPECT_LE(p.y, 20) << "a turned-over emitter's particles fall";
      turnedSpread = std::max(turnedSpread, std::abs(p.x - 100));
    }
  }
  // The scale is 20, but asking for only 5 times leaves room for the outermost particles of the
  // two clouds not to match. If no turned particle was gathered, turnedSpread stays 0 and this
  // fails.
  EXPECT_GT(turnedSpread, 5 * uprightSpread);
}

TEST_F(DrawListTest, AStartingEffectsParticlesFitTheListAllocatedForItsFirst) {
  ParticleSystem* ps = nullptr;
  start([&](Scene& s) { ps = &s.createObject("Dust").addComponent<ParticleSystem>(); });
  ASSERT_TRUE(ps->isPlaying());
  client::DrawList list;
  // The first gather comes very early, while the effect is still filling, so the storage it leaves
  // behind is put to the test by every larger count that follows.
  rt().runFor(0.05);
  client::gatherScene(scene(), {rt().clock().time(), false}, list);
  ASSERT_FALSE(list.particles.empty());
  // As the effect fills up to its full count, frame after frame, the list must not grow again.
  std::size_t allocations = 0, most = 0;
  for (int frame = 0; frame < 300; ++frame) {
    rt().frame();
    // Only the gathering is counted; the runtime's own frame runs outside, where it is free to
    // allocate.
    allocations += allocationsDuring([&] {
      client::gatherScene(scene(), {rt().clock().time(), false}, list);
    });
    most = std::max(most, list.particles.size());
  }
  // Without this, zero allocations could simply mean that the effect never outgrew its first few
  // particles.
  EXPECT_GT(most, 20u) << "the effect never filled up";
  EXPECT_EQ(allocations, 0u);
}

TEST_F(DrawListTest, AModelIsBatchedByModelAndOneItCannotReadDrawsAsItsShape) {
  // Both drums have Cylinder as their shape and a model that exists, while the sphere names one
  // that does not. The shapes differ so that a fallback to the shape shows in a batch of its own.
  start([&](Scene& s) {
    mesh(s, "Drum1", MeshPrimitive::Cylinder).setModel("road_roller_drum");
    mesh(s, "Drum2", MeshPrimitive::Cylinder).setModel("road_roller_drum");
    mesh(s, "Gone", MeshPrimitive::Sphere).setModel("no_such_model");
  });
  ModelLibrary& models = ModelLibrary::ofAssets(std::filesystem::path(GW_SOURCE_DIR) / "assets");
  client::GatherOptions o;
  o.models = &models;
  client::DrawList list = gather(o);
  const Model* drum = models.find("road_roller_drum");
  ASSERT_TRUE(drum);
  // Checked with ASSERT because the lines below index by drum->index and would read past the end
  // if the list were shorter.
  ASSERT_GT(list.models.size(), drum->index);
  EXPECT_EQ(list.models[drum->index], drum);
  EXPECT_EQ(list.modelOpaque[drum->index].size(), 2u);
  // A renderer whose model was found must not be drawn a second time as its plain shape.
  EXPECT_TRUE(list.opaque[at(MeshPrimitive::Cylinder)].empty());
  EXPECT_EQ(list.opaque[at(MeshPrimitive::Sphere)].size(), 1u);
  // Without a library every renderer draws its shape.
  EXPECT_EQ(gather().opaque[at(MeshPrimitive::Cylinder)].size(), 2u);
  // Once seen, a model's batch keeps its storage: a steady frame gathers without allocating.
  EXPECT_EQ(allocationsDuring([&] { client::gatherScene(scene(), o, list); }), 0u);
}

// The camera of these tests: at the origin, looking along +z (or turned about the vertical), on
// a 1280 x 720 window.
client::View forwardView(float yaw = 0) {
  client::CameraPose camera;
  camera.rotation = Quat::euler({0, yaw, 0});
  // The aspect ratio in the projection and the height of 720 describe the same window, so change
  // them together.
  return client::View(client::viewProjection(camera, 1280.f / 720.f), camera.position,
                      camera.fieldOfView, 720);
}

TEST_F(DrawListTest, SeeThroughMeshesAreDrawnFarthestFirstWhateverTheirShape) {
  Material* glass = nullptr;
  start([&](Scene& s) {
    glass = &s.addAsset<Material>("Glass");
    glass->setColor({1, 1, 1, 0.4f});
    // Created in the order 5, 30, 12, so neither the creation order nor its reverse gives the
    // expected 30, 12, 5.
    const std::pair<const char*, float> panes[] = {{"Near", 5}, {"Far", 30}, {"Middle", 12}};
    for (const auto& [name, z] : panes) {
      // The middle pane is a sphere between two boxes, so drawing mesh by mesh could not produce
      // the right order.
      MeshRenderer& r = mesh(s, name, z == 12 ? MeshPrimitive::Sphere : MeshPrimitive::Box);
      r.setMaterial(glass);
      r.gameObject().transform().setLocalPosition({0, 0, z});
    }
  });
  const client::View view = forwardView();
  client::GatherOptions o;
  // The options hold only a pointer, so the view has to outlive the gather.
  o.view = &view;
  client::DrawList list = gather(o);
  ASSERT_EQ(list.seeThrough.size(), 3u);
  std::vector<float> order;
  // With the camera at the origin looking along +z, the z of the translation is the distance that
  // counts.
  for (const client::SeeThroughInstance& s : list.seeThrough)
    order.push_back(s.instance.model[14]);
  EXPECT_EQ(order, (std::vector<float>{30, 12, 5}));
  EXPECT_EQ(list.seeThrough[1].mesh, at(MeshPrimitive::Sphere));
}

TEST_F(DrawListTest, WhatTheCameraCannotSeeIsLeftOutAndSmallModelsDrawTheirLowerDetail) {
  struct Case {
    const char* name;
    Vec3 at;
    // Whether it is drawn at all, and if so whether in the lower detail. For a case that is not
    // drawn, both checks below expect false.
    bool drawn, lower;
  };
  const Case cases[] = {
      {"Close", {0, 0, 4}, true, false},       {"Far", {0, 0, 150}, true, true},
      {"Behind", {0, 0, -10}, false, false},   {"WideLeft", {-60, 0, 10}, false, false},
      {"AtTheEdge", {-31, 0, 30}, true, true},  // its centre just out of view, its rim in
  };
  start([&](Scene& s) {
    for (const Case& c : cases) {
      MeshRenderer& r = mesh(s, c.name, MeshPrimitive::Cylinder);
      r.setModel("tyre");
      r.gameObject().transform().setLocalPosition(c.at);
    }
  });
  ModelLibrary& models = ModelLibrary::ofAssets(std::filesystem::path(GW_SOURCE_DIR) / "assets");
  const Model* tyre = models.find("tyre");
  ASSERT_TRUE(tyre && tyre->lowerDetail) << "the shipped tyre has a lower detail";
  const client::View view = forwardView();
  client::GatherOptions o;
  o.models = &models;
  o.view = &view;
  client::DrawList list = gather(o);
  // Recognises an instance by its translation, so every case needs a position of its own. A model
  // whose index lies beyond the list has no batch and counts as not drawn.
  auto drawnAt = [&](const Model& m, Vec3 p) {
    if (list.modelOpaque.size() <= m.index) return false;
    for (const client::MeshInstance& i : list.modelOpaque[m.index]) {
      if (Vec3{i.model[12], i.model[13], i.model[14]} == p) return true;
    }
    return false;
  };
  for (const Case& c : cases) {
    // The pair of checks demands exactly one version: Close only in full, Far only in lower
    // detail, Behind in neither.
    EXPECT_EQ(drawnAt(*tyre, c.at), c.drawn && !c.lower) << c.name << " in full";
    EXPECT_EQ(drawnAt(*tyre->lowerDetail, c.at), c.drawn && c.lower) << c.name << " lower";
  }
  // Without a view, everything is drawn in full.
  EXPECT_EQ(gather({0, false, &models}).modelOpaque[tyre->index].size(), std::size(cases));

  // Gathered first looking the other way, the list keeps room for what comes into view later.
  const client::View back = forwardView(180);
  client::DrawList turning;
  client::gatherScene(scene(), {0, false, &models, &back}, turning);
  EXPECT_EQ(turning.modelOpaque[tyre->index].size(), 1u) << "only the one behind";
  // Turning to face forward brings in Close in full and Far and AtTheEdge in lower detail, none of
  // which was drawn in the first gather. To allocate nothing now, that gather must have made room
  // for culled renderers in both details.
  EXPECT_EQ(allocationsDuring([&] { client::gatherScene(scene(), o, turning); }), 0u);
}

TEST_F(DrawListTest, ShadowBlobsOnlyAtHighQualityForRaisedCasters) {
  // One object for each outcome: a raised box that casts, an equally raised box with casting
  // turned off, and a floor plane left at height 0. Only the first may get a blob.
  start([&](Scene& s) {
    mesh(s, "Raised", MeshPrimitive::Box).gameObject().transform().setLocalPosition({0, 1, 0});
    auto& quiet = mesh(s, "NoShadow", MeshPrimitive::Box);
    quiet.gameObject().transform().setLocalPosition({3, 1, 0});
    quiet.setCastShadow(false);
    mesh(s, "Floor", MeshPrimitive::Plane);
  });
  // The same scene is gathered twice and only the switch differs, so the blob can come from
  // nothing else.
  EXPECT_TRUE(gather({0, false}).blobs.empty());
  EXPECT_EQ(gather({0, true}).blobs.size(), 1u);
}

TEST_F(DrawListTest, ASteadySceneGathersIntoTheSameStorage) {
  start([&](Scene& s) {
    for (int i = 0; i < 50; ++i)
      mesh(s, "Box", MeshPrimitive::Box);
  });
  client::DrawList list;
  client::gatherScene(scene(), {}, list);
  const void* storage = list.opaque[at(MeshPrimitive::Box)].data();
  client::gatherScene(scene(), {}, list);
  // A vector refilled within its capacity keeps its address, so an unchanged pointer means the
  // batch was not reallocated.
  EXPECT_EQ(list.opaque[at(MeshPrimitive::Box)].data(), storage);
  // 50 rather than 100: the second gather replaces the first one's instances instead of adding to
  // them.
  EXPECT_EQ(list.instanceCount(), 50u);
}

}  // namespace
}  // namespace gw::test
