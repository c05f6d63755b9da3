#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm {

namespace {
constexpr int kLoadFrames = 3;  // frames an asynchronous load takes before it can activate
}

SceneManager::SceneManager(Engine& engine) : engine_(engine), survivors_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  survivors_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) {
  for (auto& [n, b] : builders_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(name, std::move(builder));
}

bool SceneManager::Exists(const std::string& name) const {
  for (auto& [n, b] : builders_)
    if (n == name) return true;
  Scene probe(name);
  return fileLoader_ && fileLoader_(engine_, name, probe, true);
}

const std::string& SceneManager::activeSceneName() const {
  static const std::string kNone;
  return active_ ? active_->name() : kNone;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  engine_.world().MoveToScene(object.transform().root().gameObject(), survivors_.get());
}

bool SceneManager::Build(const std::string& name, Scene& scene) {
  World& world = engine_.world();
  Scene* previous = world.activeSceneForNewObjects();
  world.SetActiveSceneForNewObjects(&scene);
  bool ok = false;
  for (auto& [n, builder] : builders_)
    if (n == name) {
      builder(engine_, scene);
      ok = true;
      break;
    }
  if (!ok && fileLoader_) ok = fileLoader_(engine_, name, scene, false);
  if (!ok) world.SetActiveSceneForNewObjects(previous);
  return ok;
}

bool SceneManager::Activate(const std::string& name) {
  bool coded = false;
  for (auto& [n, b] : builders_) coded |= n == name;
  Scene probe(name);
  if (!coded && !(fileLoader_ && fileLoader_(engine_, name, probe, true))) {
    Log::Error("Scene '" + name + "' is damaged; the loaded scenes stay");
    return false;
  }
  auto scene = std::make_unique<Scene>(name);
  scene->buildIndex = nextBuildIndex_++;
  // Old scenes go first, so the new scene's objects never meet them. Their
  // destruction is deferred to the end of the frame: a load may be asked for
  // from inside a hook of an object that is about to go.
  World& world = engine_.world();
  for (auto& old : loaded_) {
    for (GameObject* root : world.RootsOf(old.get())) world.Destroy(*root);
    old->loaded_ = false;
  }
  if (!Build(name, *scene)) {
    Log::Error("Scene '" + name + "' could not be built");
    return false;
  }
  scene->loaded_ = true;
  active_ = scene.get();
  // Unloaded scenes stay allocated until their objects are gone.
  for (auto& old : loaded_) finishedScenes_.push_back(std::move(old));
  loaded_.clear();
  loaded_.push_back(std::move(scene));
  return true;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("LoadScene: no scene named '" + name + "'");
    return false;
  }
  return Activate(name);
}

AsyncOperation* SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("LoadSceneAsync: no scene named '" + name + "'");
    return nullptr;
  }
  auto op = std::make_unique<AsyncOperation>();
  op->sceneName_ = name;
  op->framesLeft_ = kLoadFrames;
  AsyncOperation* ptr = op.get();
  operations_.push_back(std::move(op));
  return ptr;
}

AsyncOperation* SceneManager::UnloadUnusedAssets() {
  auto op = std::make_unique<AsyncOperation>();
  op->unloadAssets_ = true;
  op->framesLeft_ = 1;
  AsyncOperation* ptr = op.get();
  operations_.push_back(std::move(op));
  return ptr;
}

void SceneManager::Update() {
  // Operations run one after another, like a loading queue.
  while (!operations_.empty()) {
    AsyncOperation& op = *operations_.front();
    if (op.unloadAssets_) {
      if (--op.framesLeft_ > 0) return;
      if (onUnloadUnusedAssets) onUnloadUnusedAssets();
      op.progress_ = 1;
    } else if (!op.activated_) {
      if (op.framesLeft_ > 0) {
        --op.framesLeft_;
        op.progress_ = 0.9f * float(kLoadFrames - op.framesLeft_) / float(kLoadFrames);
        if (op.framesLeft_ > 0) return;
        op.progress_ = 0.9f;
      }
      if (!op.allowSceneActivation) return;
      if (!Activate(op.sceneName_)) {
        // Keep the old scene; the operation ends so waiters do not hang.
        op.progress_ = 1;
      } else {
        op.activated_ = true;
        return;  // done on the next frame, after the new objects started
      }
    } else {
      op.progress_ = 1;
    }
    op.done_ = true;
    finished_.push_back(std::move(operations_.front()));
    operations_.erase(operations_.begin());
    if (finished_.back()->completed) finished_.back()->completed();
  }
}

}  // namespace qm
