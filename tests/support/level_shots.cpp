// Each level played as a player would for the level shots, from the suites' own plays (plays/).
#include "level_shots.h"

#include "game_run.h"
#include "plays/bride_play.h"
#include "plays/events_play.h"
#include "plays/groom_play.h"
#include "plays/haldi_play.h"
#include "plays/henna_play.h"
#include "plays/spa_play.h"

#include "app/level_table.h"
#include "common/hint_hand.h"
#include "levels/haldi.h"
#include "levels/men_haldi.h"
#include "levels/spa_view.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A piece of a level's play, then a shot of the moment it leads to (none when null),
// after a rest when `rested` (the hint hand shows the next move).
struct Step {
    std::string script;
    const char* moment = nullptr;
    bool rested = true;
};

struct LevelPlay {
    SceneMaker scene;
    const char* name;
    const LevelChrome* chrome;
    std::vector<Step> steps;   // the whole play up to the next button
};

// The one stroke over every check point that the haldi takes, in two: down on the bowl and
// over the first half, shot with the finger still down, then on over the rest and up.
std::vector<Step> haldiSteps(const HaldiLook& look) {
    const std::vector<kite::Vec2> path = haldiStroke(look);
    std::string first = downAt(path.front()), second;
    for (size_t i = 1; i < path.size(); ++i) (i <= path.size() / 2 ? first : second) += moveAt(path[i]);
    return {{first, "mid", false}, {second + upAt(path.back()) + waitFor(0.5f)}};
}

// The picker opened (shot as it stands), a design chosen and traced, then the rest.
LevelPlay hennaPlay(const HennaScene& scene) {
    const HennaPlay play(scene);
    return {scene.maker, scene.name, scene.chrome,
            {{play.ready() + play.openPicker(), "picker", false},
             {play.choose(1) + play.coneOverAll(), "mid"},
             {play.shower(121) + play.towelOverAll() + play.dryerPage() + play.dryer(1.1f)}}};
}

std::string spaPages(int from, int to) {
    std::string script;
    for (int page = from; page < to; ++page) script += spa_play::finishPage(page) + spa_play::forward();
    return script;
}

// Each category from `from` to `to` opened and its first item chosen; the play keeps its
// pages and panel, and the script played so far is handed back and begun anew.
template <class Play>
std::string chooseFirstItems(Play& play, int from, int to) {
    for (int c = from; c <= to; ++c) play.choose(c, 1);
    return std::exchange(play.script, {});
}

std::vector<LevelPlay> levelPlays() {
    using namespace events_play;
    MakeupPlay makeup;
    const std::string makeupFirst = chooseFirstItems(makeup, 1, MakeupView::kCategories / 2);
    const std::string makeupSecond = chooseFirstItems(makeup, MakeupView::kCategories / 2 + 1, MakeupView::kCategories);
    DressupPlay dressup;
    const std::string dressupFirst = chooseFirstItems(dressup, 1, DressupView::kCategories / 2);
    const std::string dressupSecond = chooseFirstItems(dressup, DressupView::kCategories / 2 + 1, DressupView::kCategories);
    return {
        {&MenHaldi::createScene, "MenHaldi", &MenHaldi::kLook.chrome, haldiSteps(MenHaldi::kLook)},
        {&Haldi::createScene, "Haldi", &Haldi::kLook.chrome, haldiSteps(Haldi::kLook)},
        // The turbans' panel left open: the next button comes in beside its page arrow.
        {&MenDressup::createScene, "MenDressup", &MenDressup::kChrome,
         {{dressTheGroom(1, 1), "mid"}, {dressTheGroom(2, MenDressup::kCategories, false)}}},
        hennaPlay(hennaScenes()[0]),
        hennaPlay(hennaScenes()[1]),
        {&SpaView::createScene, "SpaView", &SpaView::kChrome,
         {{spa_play::kReady + spaPages(0, spa::kPageCount / 2), "mid"}, {spaPages(spa::kPageCount / 2, spa::kPageCount)}}},
        {&MakeupView::createScene, "MakeupView", &MakeupView::kChrome, {{makeupFirst, "mid"}, {makeupSecond}}},
        {&DressupView::createScene, "DressupView", &DressupView::kChrome, {{dressupFirst, "mid"}, {dressupSecond}}},
        {&GhodiView::createScene, "GhodiView", &GhodiView::kChrome,
         {{processionToolsIn(), "mid"},
          {tapAt(GhodiView::kFlowerToolPlace) + tapAt(GhodiView::kMoneyToolPlace) + waitFor(0.5f)}}},
        {&WeddingView::createScene, "WeddingView", &WeddingView::kChrome, {{ritualSteps(4), "mid"}, {ritualSteps(7, 4)}}},
        {&StageProgram::createScene, "StageProgram", &StageProgram::kChrome,
         {{stageShowers(), "mid"}, {stagePhotoAndFirstGarland() + stageLastGarland()}}},
    };
}

// Past a rest: the hint hand has come and arrived.
const std::string kRest = waitFor(HintHand::kRestSeconds + 1.0f);

} // namespace

std::optional<std::string> levelShotScript(int number, const std::string& shotPrefix) {
    const SceneMaker scene = levelSceneMaker(number);
    const std::vector<LevelPlay> plays = levelPlays();
    const auto play = std::find_if(plays.begin(), plays.end(), [&](const LevelPlay& p) { return p.scene == scene; });
    if (scene == nullptr || play == plays.end()) return std::nullopt;
    int taken = 0;
    const auto shot = [&](const char* moment) {
        const std::string order = std::to_string(taken++);
        return shotPrefix.empty() ? std::string()
                                  : "shot " + shotPrefix + '-' + play->name + '-' + order + '-' + moment + ".png\n";
    };
    // One piece at a time: the shots are numbered in the order they are taken.
    std::string script = "# level " + std::to_string(number) + ", " + play->name + "\n" + showLevelPicture(number);
    script += shot("card");
    script += tapLevelPicture() + kRest;
    script += shot("start");
    for (const Step& step : play->steps) {
        script += step.script;
        if (step.moment == nullptr) continue;
        if (step.rested) script += kRest;
        script += shot(step.moment);
    }
    script += waitFor(1.5f);
    script += shot("end");
    script += kRest;
    script += shot("end-rested");
    return script + tapAt(tallButton(play->chrome->next)) + waitFor(3.8f);
}
