// excavator: the legacy button-driven digger. Eight shared motion flags, set and cleared by its
// press-and-hold buttons, turn the boom, the stick, the bucket and the upper body at fixed rates
// within a few angle limits; zones named "sand1pick" to "sand3drop" script a dig-and-dump task in
// three rounds: each pick loads the bucket and opens its drop zone, each of the first two dumps
// opens the next pick, and the third drop closes the task.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/sequence.h"

class excavator : public gw::Component {
 public:
  gw::Ref<gw::GameObject> sanddropp1;
  gw::Ref<gw::GameObject> sanddropp2;
  float movingspeed = 20;
  float bucketmove = 30;
  gw::Ref<gw::Transform> upperarm;
  gw::Ref<gw::Transform> lowerarm;
  gw::Ref<gw::Transform> bucket;
  gw::Ref<gw::Transform> body;
  gw::Ref<gw::GameObject> excavtorbtns;
  gw::Ref<gw::GameObject> gameplaybtns;
  // Shared by every excavator; false when the app starts.
  static inline bool down = false;
  static inline bool up = false;
  static inline bool inn = false;
  static inline bool outt = false;
  static inline bool right = false;
  static inline bool left = false;
  static inline bool bucketin = false;
  static inline bool bucketout = false;

  static void describe(gw::ClassBuilder<excavator>& c);
  // Starts at rest: a button held as the last scene ended was taken away without being let go,
  // and would leave its shared flag set.
  void start() override;
  void update() override;
  void onTriggerEnter(gw::Collider& other) override;

  // The controls: a button sets its flag while held and clears it when let go.
  void Down(int32_t held);
  void Up(int32_t held);
  void In(int32_t held);
  void Out(int32_t held);
  void Right(int32_t held);
  void Left(int32_t held);
  void BucketIn(int32_t held);
  void BucketOut(int32_t held);

 private:
  gw::Task dropsand1();
  gw::Task dropsand2();
  gw::Task completecall();
  // A dump into a drop zone: the load pours, the pile shows, the buttons return, the next pick
  // opens.
  gw::Task dump(const gw::Ref<gw::GameObject>& dropZone, const char* nextPick);

  void applyLimits();
  void move();
  // A pick zone: the bucket takes the load and the drop zone opens.
  void pick(gw::GameObject& zone, const char* dropZone);
  static void clearAllFlags();
  bool loaded() const;
};
