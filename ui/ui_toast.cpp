#include "ui/ui_toast.h"

#include "app/pool_manager.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "foundation/event_name.h"
#include "foundation/tween_util.h"
#include "foundation/util_scene.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_sound.h"

namespace qm {

RectTransform* UIToastText::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool UIToastText::LoadFields(const Fields& fields) {
  textPath_ = fields.String("TextDescription");
  return fields.ok();
}

void UIToastText::Awake() {
  TextDescription = BindPath<Label>(*this, textPath_, "TextDescription");
}

void UIToastText::OnShow(const ToastParam& param) {
  PlayUISound(kSound);
  if (Label* label = TextDescription.Get()) {
    label->SetText(param.text);
    label->SetFontSize(param.fontSize);
  }
  if (RectTransform* rect = rectTransform()) {
    rect->SetAnchors(param.anchorMin, param.anchorMax);
    rect->SetPivot(param.pivot);
    rect->SetLocalPosition(param.position);
    rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 1500);
    rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, 100);
  }
  if (CanvasGroup* group = Group()) group->SetAlpha(1);
  CorShow();
}

void UIToastText::CorShow() {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &gameObject();
  // Owned by the line: the routine ends if the line goes away first.
  Engine::Get().tasks().Start(Routine{[this] {
                                        if (!(tweenLife_ == gameObject().handle())) {
                                          moveTweener.Kill();
                                          TweenUtil::Kill(transform());
                                          tweenLife_ = gameObject().handle();
                                        }
                                        Vector3 from = transform().position();
                                        Vector3 to = from + Vector3{0, 1, 0};
                                        if (moveTweener.IsActive()) {
                                          moveTweener.ChangeValues(from, to);
                                          moveTweener.Restart();
                                        } else {
                                          moveTweener = Engine::Get()
                                                            .Service<TweenSystem>()
                                                            .Move(transform(), to, 1)
                                                            .SetUnscaledTime(true)
                                                            .SetEase(Ease::OutCubic)
                                                            .SetAutoKill(false);
                                        }
                                        TweenUtil::Play<TweenOf<float>>(transform(), [this] {
                                          CanvasGroup* group = Group();
                                          TweenOf<float> fade =
                                              Engine::Get().Service<TweenSystem>().Number(1.0f, 0.0f, 1, [group](float a) {
                                                if (group) group->SetAlpha(a);
                                              });
                                          if (group) fade.SetTarget(*group);
                                          return fade.SetUnscaledTime(true).SetDelay(1);
                                        });
                                        return Wait::Seconds(2.1);
                                      },
                                      [this] {
                                        OnLeave();
                                        return Wait::Done();
                                      }},
                              options);
}

void UIToastText::OnLeave() {
  if (Pool* pool = PoolManager::UIPool())
    pool->Despawn(gameObject());
  else
    gameObject().SetActive(false);
}

void UIToastView::OnShow(const ToastParam& param) {
  Pool* pool = PoolManager::UIPool();
  UIToastText* line = pool ? pool->Spawn<UIToastText>(UIToastText::kTemplate, &transform()) : nullptr;
  if (!line) {
    Log::WarnOnce("toast line", "The UI pool gives no UIToastText: toasts show nothing");
    return;
  }
  std::erase_if(lines_, [](const Ref<UIToastText>& l) { return !l || !l->gameObject().activeInHierarchy(); });
  lines_.push_back(Ref<UIToastText>(line));
  line->OnShow(param);
}

void UIToastView::OnExit() {
  for (Ref<UIToastText>& line : lines_)
    if (UIToastText* l = line.Get(); l && l->gameObject().activeSelf()) l->OnLeave();
  lines_.clear();
}

void UIToastState::OnEnter() {
  UISubState_Base::OnEnter();
  if (!Model) Model = std::make_unique<UIToastModel>();
  Pool* pool = PoolManager::UIPool();
  UIToastView* view = pool ? pool->Spawn<UIToastView>(UIToastView::kTemplate) : nullptr;
  if (!view) {
    Log::WarnOnce("toast view", "The UI pool gives no UIToastView: toasts show nothing");
    return;
  }
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  TransformExtensions::IdentityLocal(&view->transform(), manager ? manager->UIToastRoot() : nullptr);
  view_ = Ref<UIToastView>(view);
  view->OnEnter(*Model);
}

void UIToastState::OnExit() {
  UISubState_Base::OnExit();
  if (UIToastView* view = View()) {
    view->OnExit();
    if (Pool* pool = PoolManager::UIPool()) pool->Despawn(view->gameObject());
  }
  view_.Reset();
}

void UIToastState::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  if (msg.Msg != EventName::OnToast) return;
  UIToastView* view = View();
  if (!view) return;
  if (IsType<ToastParam>(msg.InParams))
    view->OnShow(Cast<ToastParam>(msg.InParams)->item1);
  else if (IsType<std::string>(msg.InParams))
    view->OnShow(ToastParam::Create(Cast<std::string>(msg.InParams)->item1));
}

}  // namespace qm
