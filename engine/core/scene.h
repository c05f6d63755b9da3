// Scenes: named sets of root objects. A load replaces every loaded scene except
// the objects marked to survive scene loads. Scenes come from builders the
// game registers by name, or from scene files in content/scenes/.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class Engine;
class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  int buildIndex = -1;

 private:
  friend class SceneManager;
  std::string name_;
  bool loaded_ = false;
};

// A load or unload in progress. With activation held, a scene load stops at
// exactly 0.9 and is not done until activation is allowed.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  // Runs once when the operation is done.
  std::function<void()> completed;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  int framesLeft_ = 0;
  bool activated_ = false;
  std::string sceneName_;
  bool unloadAssets_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine& engine, Scene& scene)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // A scene the game builds in code. A registered builder wins over a file.
  void Register(const std::string& name, Builder builder);
  // Builds scenes that have no registered builder (scene files); returns false
  // when it knows no such scene or the file is damaged (it logs why). With
  // `probeOnly` it only reads and checks the file.
  using FileLoader = std::function<bool(Engine& engine, const std::string& name, Scene& scene, bool probeOnly)>;
  void SetFileLoader(FileLoader loader) { fileLoader_ = std::move(loader); }
  bool Exists(const std::string& name) const;

  // Replaces the loaded scenes within the call. False (and logged) when the
  // scene is unknown or its file is damaged; nothing is unloaded then.
  bool LoadScene(const std::string& name);
  // Loads over a few frames; see AsyncOperation. Null when the scene is unknown.
  AsyncOperation* LoadSceneAsync(const std::string& name);
  // Done after at least one frame.
  AsyncOperation* UnloadUnusedAssets();
  // A hook the game calls to force a collection; nothing to do here.
  void CollectGarbage() {}

  Scene* activeScene() const { return active_; }
  const std::string& activeSceneName() const;
  // The scene holding objects that survive scene loads.
  Scene& survivorScene() { return *survivors_; }
  void DontDestroyOnLoad(GameObject& object);

  // Advances the operations in flight; the Engine calls it once per frame.
  void Update();
  // Called when an unload of unused assets completes (resource caches drop).
  std::function<void()> onUnloadUnusedAssets;

 private:
  bool Activate(const std::string& name);
  bool Build(const std::string& name, Scene& scene);

  Engine& engine_;
  std::vector<std::pair<std::string, Builder>> builders_;
  FileLoader fileLoader_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::vector<std::unique_ptr<Scene>> finishedScenes_;
  std::unique_ptr<Scene> survivors_;
  Scene* active_ = nullptr;
  std::vector<std::unique_ptr<AsyncOperation>> operations_;
  std::vector<std::unique_ptr<AsyncOperation>> finished_;  // kept alive for callers this frame
  int nextBuildIndex_ = 0;
};

}  // namespace qm
