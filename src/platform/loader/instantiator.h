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

class Instantiator : private ValueResolver {
 public:
  // The description is only read: one kept for later loads builds each of their scenes.
  Instantiator(const LoadRun& run, const Template& description, LoadChecks checks = {});

  // The scene, not yet awake; null when it could not be built at all.
  std::unique_ptr<Scene> build(std::string sceneName, int buildIndex);
  std::vector<Issue>& issues() { return issues_; }

 private:
  GameObject* object(std::string_view path, const JsonPath& at) override;
  Asset* asset(std::string_view name, const JsonPath& at) override;
  void fault(const JsonPath& at, std::string message) override;

  void createAssets(Scene& scene);
  void createObjects(Scene& scene);
  void writeFields(void* owner, const std::vector<FieldValue>& fields);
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
  std::vector<Issue> issues_;
};

}  // namespace gw::loader
