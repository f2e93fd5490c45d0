// The second loading phase: builds a Scene from a finished description. Every object and
// component is created first, so references resolve whatever their order in the files; then the
// fields are written, faults collected as they are met.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loader/description.h"
#include "platform/loader/path_index.h"
#include "platform/loader/value_reader.h"
#include "platform/scene.h"

namespace gw::loader {

class Instantiator : private ValueResolver, private ValueTargets {
 public:
  // The description is only read: one kept for later loads builds each of their scenes.
  Instantiator(const LoadRun& run, const Template& description, LoadChecks checks = {});

  // The scene, not yet awake; null when it could not be built at all. Each value is resolved
  // from its JSON as it is written and appended to `resolved`, in the order rebuild takes them.
  std::unique_ptr<Scene> build(std::string sceneName, int buildIndex,
                               std::vector<ResolvedValue>& resolved);
  // A scene of a description that an earlier build resolved without faults, from its values.
  std::unique_ptr<Scene> rebuild(std::string sceneName, int buildIndex,
                                 const std::vector<ResolvedValue>& resolved);
  std::vector<Issue>& issues() { return issues_; }

 private:
  int32_t object(std::string_view path, const JsonPath& at) override;
  const GameObject& built(int32_t index) const override;
  const Asset* asset(std::string_view name, const JsonPath& at, int32_t& file,
                     int32_t& place) override;
  void fault(const JsonPath& at, std::string message) override;
  Handle object(int32_t index) const override;
  Handle component(int32_t object, int32_t place) const override;
  Handle asset(int32_t file, int32_t place) const override;

  std::unique_ptr<Scene> make(std::string sceneName, int buildIndex);
  void createAssets(Scene& scene);
  void createObjects(Scene& scene);
  void writeFields(void* owner, const std::vector<FieldValue>& fields);
  void checkFile(const FieldValue& f, const ResolvedValue& v);
  void writeAllFields();
  void checkRequired(const ComponentDesc& desc, Component& c);
  void checkRequired(const TypeDesc& type, void* owner, const std::string& where,
                     const JsonPath& at, const ComponentDesc* leftToInstance);

  const LoadRun& run_;
  const Template& t_;
  LoadChecks checks_;
  PathIndex paths_;
  std::vector<GameObject*> objects_;         // by flat index
  std::vector<std::vector<Asset*>> assets_;  // by file, in declaration order
  uint32_t scope_ = 0;                       // of the value being written
  std::vector<ResolvedValue>* resolving_ = nullptr;
  const std::vector<ResolvedValue>* resolved_ = nullptr;
  std::size_t next_ = 0;  // the next of resolved_ to write
  std::vector<Issue> issues_;
};

}  // namespace gw::loader
