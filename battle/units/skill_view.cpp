/*
 * Draws a skill card with two sprite renderers, the normal picture and a grey copy over it, plus
 * an optional glow object. Child objects are looked up by name on each use, and a missing one
 * turns the call into a no-op. Entering resets what an earlier use may have left behind, after
 * which grey scale, fill and hit flash are changed separately. The hit flash goes through the
 * property block kept from entry, while grey scale and clipping are set on the grey renderer's
 * material.
 */
#include "battle/units/skill_view.h"

#include "app/resource_manager.h"
#include "battle/units/pc_status.h"
#include "battle/units/skill_actor.h"
#include "data/skin_data.h"
#include "data/table_card.h"
#include "data/table_collection.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_shading.h"
#include "engine/tween/tween_system.h"

namespace qm {
namespace {

SpriteRenderer* RendererAt(const Transform& root, std::string_view name) {
  Transform* t = root.Find(name);
  return t ? t->gameObject().GetComponent<SpriteRenderer>() : nullptr;
}

}  // namespace

GameActorModel* SkillActorView::ActorModel() const { return SkillModel.Get(); }

Vector2 SkillActorView::FloorPoint() const {
  SkillActorModel* model = SkillModel.Get();
  return model ? model->FloorPoint() : Vector2{};
}

SpriteRenderer* SkillActorView::Renderer() const { return RendererAt(transform(), "Sprite"); }
SpriteRenderer* SkillActorView::GreyScaleRenderer() const { return RendererAt(transform(), "GreyScale"); }

GameObject* SkillActorView::Glow() const {
  Transform* t = transform().Find("Glow");
  return t ? &t->gameObject() : nullptr;
}

const Sprite* SkillActorView::CardSprite() const {
  SpriteRenderer* renderer = Renderer();
  return renderer ? renderer->sprite() : nullptr;
}

// A skin takes precedence over the skill row. If the skin has no row or resource the result is
// null, with no fallback to the skill's own picture.
const Sprite* SkillActorView::PictureFor(const SkillActorModel& model) const {
  ResourceManager* resources = ResourceManager::Instance();
  if (!resources) return nullptr;
  PCStatus* status = model.PCStatus();
  if (SkinData* skin = status ? status->SkinData() : nullptr) {
    const TableSkinData* row = skin->TableSkinData();
    const ResourceSkinData* entry = row ? resources->GetResourceSkin(row->resource_key) : nullptr;
    return entry ? entry->Sprite() : nullptr;
  }
  const TableSkillData* row = model.TableSkillData();
  const ResourceSkillData* entry = row ? resources->GetResourceSkill(row->resource_key) : nullptr;
  return entry ? entry->Sprite() : nullptr;
}

void SkillActorView::OnEnter(GameActorModel& model) {
  GameActorView::OnEnter(model);
  auto* skill = dynamic_cast<SkillActorModel*>(&model);
  SkillModel = skill;
  gameObject().SetActive(true);
  const Sprite* picture = skill ? PictureFor(*skill) : nullptr;
  // The block is read back from the renderer before it is changed, so its other values survive.
  // With no picture found, the sprite already on the renderer stays and supplies the texture. The
  // blend is zeroed because a pooled view may return in the middle of a flash.
  auto show = [picture](SpriteRenderer* renderer, MaterialPropertyBlock& block) {
    if (!renderer) return;
    if (picture) renderer->SetSprite(picture);
    renderer->transform().SetLocalScale(Vector3::One());
    renderer->GetPropertyBlock(block);
    if (const Sprite* shown = renderer->sprite()) block.SetTexture(shader::kMainTex, shown->texture);
    block.SetFloat(shader::kHitEffectBlend, 0);
    renderer->SetPropertyBlock(block);
  };
  show(Renderer(), materialPropertyBlock);
  show(GreyScaleRenderer(), materialPropertyBlockGreyScale);
  OnGrayScale(false);
  if (GameObject* glow = Glow()) glow->SetActive(false);
  // A model that isn't a skill's gets the same layer as the player's own cards.
  SetSortLayer(skill && skill->TeamType() == eTeamType::Enemy ? SortLayerOpponent : SortLayerMine);
}

void SkillActorView::SetSortLayer(std::string_view layerName) {
  if (SpriteRenderer* renderer = Renderer()) renderer->SetSortingLayerName(std::string(layerName));
  if (SpriteRenderer* grey = GreyScaleRenderer()) grey->SetSortingLayerName(std::string(layerName));
}

// The keyword and the renderer's enabled state change together, so the grey copy isn't drawn at
// all when off.
void SkillActorView::OnGrayScale(bool isGrayScale) {
  SpriteRenderer* grey = GreyScaleRenderer();
  if (!grey) return;
  grey->material().SetKeyword(shader::kGreyscaleOn, isGrayScale);
  grey->SetEnabled(isGrayScale);
}

// An amount of 0.4 turns clipping on and passes 0.4 to the shader; 1.3 turns it off and is stored
// as 1. This doesn't enable the renderer, which is left to OnGrayScale.
void SkillActorView::OnFillAmount(float amount) {
  SpriteRenderer* grey = GreyScaleRenderer();
  if (!grey) return;
  // A full card needs no clipping: the grey copy covers it whole.
  if (amount >= 1) {
    grey->material().DisableKeyword(shader::kClippingOn);
    amount = 1;
  } else {
    grey->material().EnableKeyword(shader::kClippingOn);
  }
  grey->material().SetFloat(shader::kClipUvDown, amount);
}

void SkillActorView::OnHitEffect(float duration) {
  Ref<SkillActorView> self(this);
  // Fades the blend from 1 to 0 over the duration. The tween can outlive the view, so each step
  // goes through the Ref and looks the renderer up again.
  Engine::Get().Service<TweenSystem>().FromTo<float>(1.f, 0.f, duration, [self](float value) {
    SkillActorView* view = self.Get();
    SpriteRenderer* renderer = view ? view->Renderer() : nullptr;
    if (!renderer) return;
    view->materialPropertyBlock.SetFloat(shader::kHitEffectBlend, value);
    renderer->SetPropertyBlock(view->materialPropertyBlock);
  });
}

}  // namespace qm
