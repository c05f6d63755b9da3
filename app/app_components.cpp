/*
 * Ties component classes to the text keys that data uses to ask for them, in one flat list. One
 * overload fills whatever registry it is given, with no engine needed; the other fetches the
 * registry service of an engine and passes it on. Each entry names its class as a template
 * argument, so a new component takes an include and a line here.
 */
#include "app/app_components.h"

#include "app/animation_player.h"
#include "app/animation_receiver.h"
#include "app/blur_transition.h"
#include "app/camera_manager.h"
#include "app/cloud_scroller.h"
#include "app/effect_kinds.h"
#include "app/effect_mover.h"
#include "app/laser_effect.h"
#include "app/lightning_effect.h"
#include "app/localize.h"
#include "app/pool.h"
#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "app/sprite_renderer_fill.h"
#include "app/ui_loading.h"
#include "app/ui_transition.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"

namespace qm {

// The keys are written out by hand and nothing ties them to the class names: renaming a class
// leaves its key valid, while changing a key cuts off data that still uses the old one. The
// abstract IAnimationReceiver has no entry; the two receivers derived from it do.
void RegisterAppComponents(ComponentRegistry& registry) {
  registry.Register<Pool>("Pool");
  registry.Register<PoolManager>("PoolManager");
  registry.Register<ResourceManager>("ResourceManager");
  registry.Register<Localize>("Localize");
  registry.Register<AnimationPlayer>("AnimationPlayer");
  registry.Register<AnimationActorReceiver>("AnimationActorReceiver");
  registry.Register<AnimationUnitReceiver>("AnimationUnitReceiver");
  registry.Register<AnimationReceiver>("AnimationReceiver");
  registry.Register<EffectAnimation>("EffectAnimation");
  registry.Register<EffectParticle>("EffectParticle");
  registry.Register<EffectSprite>("EffectSprite");
  registry.Register<EffectTween>("EffectTween");
  registry.Register<EffectSkeleton>("EffectSkeleton");
  registry.Register<LaserEffect>("LaserEffect");
  registry.Register<LightningEffect>("LightningEffect");
  registry.Register<BaseEffectMover>("BaseEffectMover");
  registry.Register<EffectMoverEase>("EffectMoverEase");
  registry.Register<CameraManager>("CameraManager");
  registry.Register<SpriteRendererFill>("SpriteRendererFill");
  registry.Register<CloudScroller>("CloudScroller");
  registry.Register<UITransition>("UITransition");
  registry.Register<UILoading>("UILoading");
  registry.Register<BlurTransition>("BlurTransition");
}

void RegisterAppComponents(Engine& engine) { RegisterAppComponents(engine.Service<ComponentRegistry>()); }

}  // namespace qm
