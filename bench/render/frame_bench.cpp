// One 540 x 960 frame drawn in software: 300 sprites (a tenth each with a hit
// flash, an outline, or grey, some rotated) and 60 labels. Goal: at most 8 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_shading.h"
#include "engine/text/text_renderer.h"

namespace qm {
namespace {

// The scene builds its keys from these series names, and its counts {12, 9, 4} repeat their "to"
// ends. Change both together, or a sprite would ask for a key that the catalogue does not hold.
constexpr const char* kBenchSprites = R"({
  "styles": {
    "card": {"shape":"portrait","size":[128,128],"palette":["#D9534F","#3C8DDE","#4CAF6A","#F0B429"],
             "symbols":["sword","shield","bolt","flame","leaf","star"]},
    "monster": {"shape":"circle","size":[112,112],"palette":["#6B8E23","#7B4FA0","#A0522D"],"symbols":["skull","moon","drop"]},
    "coin": {"shape":"coin","size":[64,64],"palette":["#F5C542","#5BC0EB"],"symbols":["star","gem"]}
  },
  "atlases": [{"name":"Bench","sprites":[
    {"series":"Card_{n}","from":1,"to":12,"style":"card"},
    {"series":"Monster_{n}","from":1,"to":9,"style":"monster"},
    {"series":"Coin_{n}","from":1,"to":4,"style":"coin"}]}]})";

// The engine owns the services through the unique_ptrs given to AddService, so render and text are
// borrowed pointers. The overlay pass captures this, so a scene must stay at the address where it
// was built.
struct BenchScene {
  Engine engine;
  RenderSystem* render = nullptr;
  TextRenderer* text = nullptr;

  BenchScene() {
    engine.SetScreenSize(540, 960);
    text = &engine.AddService(std::make_unique<TextRenderer>());
    SpriteCatalogue& catalogue = engine.AddService(std::make_unique<SpriteCatalogue>());
    // The catalogue takes a pointer to the text renderer, which is why that service is made first.
    // Painter and sprite sheet are both in place before Build.
    catalogue.SetTextPainter(text);
    catalogue.Add(ParseJson(kBenchSprites).value, "bench");
    catalogue.Build();
    render = &engine.AddService(std::make_unique<RenderSystem>());

    GameObject& cam = engine.world().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().SetOrthographicSize(11);

    // A fixed seed places the sprites alike in each run, so timings can be compared.
    Random rng(7);
    const char* keys[] = {"Card_", "Monster_", "Coin_"};
    const int counts[] = {12, 9, 4};
    for (int i = 0; i < 300; ++i) {
      const int kind = i % 3;
      GameObject& obj = engine.world().CreateObject("Sprite");
      obj.transform().SetPosition({rng.Range(-6.0f, 6.0f), rng.Range(-10.5f, 10.5f), 0});
      // The angle is drawn for every seventh sprite only, 43 of the 300. A change to this
      // condition shifts every random number after it and so rearranges the scene.
      if (i % 7 == 0) obj.transform().SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
      SpriteRenderer& sr = obj.AddComponent<SpriteRenderer>();
      // Sprite 4 has kind 1 and number 1 + 4 % 9 = 5, so it shows Monster_5. As i also picks the
      // kind, the scene uses cards 1, 4, 7 and 10, monsters 2, 5 and 8, and all four coins.
      sr.SetSprite(std::string_view(std::string(keys[kind]) + std::to_string(1 + i % counts[kind])));
      sr.SetSortingOrder(rng.Range(0, 10));
      sr.SetFlipX(i % 2 == 0);
      MaterialPropertyBlock block;
      // Remainders 1, 2 and 3 get one effect each, 30 sprites apiece, and the other 210 stay
      // plain. Flash and outline go through the property block, grey through a keyword on the
      // sprite's material.
      if (i % 10 == 1) block.SetFloat("_HitEffectBlend", 0.6f);
      if (i % 10 == 2) {
        block.SetFloat("_OutlineAlpha", 1);
        block.SetColor("_OutlineColor", Color::FromRgba8(0x3C, 0x8D, 0xDE));
      }
      if (i % 10 == 3) sr.material().EnableKeyword(shader::kGreyscaleOn);
      sr.SetPropertyBlock(block);
    }

    // The pass runs inside Render, so building the 60 strings is part of the timed frame.
    render->AddOverlayPass([this](Framebuffer& fb) {
      TextStyle style;
      for (int i = 0; i < 60; ++i) {
        style.fontSize = 18 + (i % 4) * 4;
        style.alignment = static_cast<TextAnchor>(i % 9);
        style.color = i % 2 ? Color::White() : Color::Yellow();
        // Three columns and 20 rows, filled row by row through the integer division. Label 59
        // lands at x 360, y 894 and ends at 530, 938, still inside the 540 x 960 frame.
        const Rect rect{static_cast<float>(10 + (i % 3) * 175), static_cast<float>(20 + (i / 3) * 46), 170, 44};
        // Every fifth label carries bold and colour tags, so tag parsing is measured too: label 5
        // reads Lv.5 +185, label 6 plain Gold 1738.
        const std::string label = i % 5 == 0 ? "<b>Lv." + std::to_string(i) + "</b> <color=#FF8080>+" + std::to_string(i * 37) + "</color>"
                                             : "Gold " + std::to_string(1000 + i * 123);
        text->DrawText(fb, rect, style, label);
      }
    });
  }
};

void BM_Frame540x960_300Sprites_60Labels(benchmark::State& state) {
  BenchScene scene;
  scene.render->Render(scene.engine);  // warm the caches, like every frame after the first
  for (auto _ : state) {
    scene.render->Render(scene.engine);
    benchmark::DoNotOptimize(scene.render->framebuffer().data());
  }
  // Read from the last frame. No engine step runs between renders, so the scene stays as it was
  // built.
  state.counters["drawn"] = scene.render->lastStats().drawn;
}
BENCHMARK(BM_Frame540x960_300Sprites_60Labels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
