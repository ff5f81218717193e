/*
 * Draws the talk-bar description of whichever stage or character run.tables.description_panel
 * names, using two fixed text tables, and turns palette indices into ARGB colours. PaletteColor
 * picks a decimal-coded colour from the palette and ColorFromCode splits that code into red, green
 * and blue. DrawDescriptionPanel uses both for the title or name line and draws every other line
 * in opaque white.
 */
#include "description_panel.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "platform/text/draw.h"
#include "run_state.h"

namespace telvo {

namespace {

// Each entry packs three decimal components as RRRGGGBBB in one integer, which ColorFromCode
// unpacks; only indices 0..24 read from it.
constexpr std::array<std::int32_t, 25> kPalette = {
    255255255, 180180180, 224224224, 192220192, 255210210, 112112255, 255231191,
    175135095, 160160160, 223191255, 255140140, 111063159, 191207223, 255112255,
    224224224, 255080001, 207255159, 103111159, 192192000, 127159191, 1255128,
    255164001, 87143031,  221134193, 221234193,
};

// Starts at 0, so an out-of-range index before any valid lookup yields code 0, which ColorFromCode
// turns into opaque black.
std::int32_t g_palette_code = 0;  // handed back through one integer, as the lookup always did

struct StageText {
    std::int32_t index;
    std::string_view title;
    std::string_view boss;
    std::initializer_list<std::string_view> comments;
};

// Stage indices 12, 13, 14 and 16 do not overlap the character indices 17, 18, 20 and 21, so at
// most one entry of the two tables matches a panel index.
const StageText kStages[] = {
    {12,
     "「Ｆのない艦隊」",
     "【ボス戦あり】",
     {"付近の魔物を操り人々を脅かす、ゴブリンを退治する。",
      "全体的に難易度は低く、ボス以外はさしたる強さではない。",
      "シューティングに慣れていない初心者向けのステージ。",
      "…なお、このゲームにストーリーらしいストーリはない。"}},
    {13,
     "「両手剣ゾルカワールド」",
     "【ボス戦なし】",
     {"乱戦の中襲い掛かるドワーフ族を倒し、切り抜ける。",
      "中程度の難易度。普通にやって丁度いいレベルか。",
      "ぼーっとしていると死ぬので油断は禁物だ。"}},
    {14,
     "「ゴルベッタはジルワンを唱えた」",
     "【ボス戦あり】",
     {"乱戦の中襲い掛かる傭兵の部隊を倒し、切り抜ける。",
      "なかなか難易度が高い。中級者の腕試しには最適か？",
      "ここら辺から先、デュークを使うのはちょっぴり辛いかも。"}},
    {16,
     "「弾幕の中心でボム切れを叫んだけもの」",
     "【ボス戦のみ】",
     {"王国本土に突撃、要塞の最奥部に潜む指揮官を倒す。", "上級者向け。難易度はやって確かめよう。",
      "あなたはクリアできるかな？"}},
};

struct CharacterText {
    std::int32_t index;
    std::int32_t colour_index;
    std::initializer_list<std::string_view> lines;  // the name first
};

const CharacterText kCharacters[] = {
    {17,
     20,
     {"【リック】", "斧使いの傭兵。本来両手武器のハルバードを片手で振り回す馬鹿。",
      "　移動速度：Ｃ・Ｅランク", "　使用装備：ハルバード　　　　　　　　[火炎放射の魔法刻印付]",
      "　発動武器：ファイアボール　　　　　　[前方への散弾]",
      "　　　　　　ラピッドフレイム　　　　　[前方への連続弾]",
      "　　（Shiftキーで攻撃方法・移動速度切り替え）", "　ボム装備：巨人狩り",
      "　　（最も近くにいる敵に大ダメージを与える）"}},
    {18,
     3,
     {"【デューク】", "賞金稼ぎ。鋭利な刀が三度の飯よりも好きらしい。", "　移動速度：Ｃランク",
      "　使用装備：日本刀　　　　　　　　　　[扱いやすい名刀]",
      "　発動武器：真空波　　　　　　　　　　[前方直線領域への切り払い、貫通する]",
      "　ボム装備：明鏡止水", "　　（画面全体にダメージ）"}},
    {20,
     5,
     {"【セリア】", "虎人と人間とのクォーター・ハーフ。スピードファイターな槍使い。",
      "　移動速度：Ａランク", "　使用装備：疾き旋風　　　　　　　　　[魔法力の高い槍]",
      "　発動武器：ウィンドカッター　　　　　[超高速の連射攻撃]",
      "　ボム装備：エレメンタルストーム",
      "　　（画面全体にダメージ：遠隔武器が一時的に使用不能になる",
      "　　　：使用不能時に遠隔武器ボタンを押し続けると魔力回復　）"}},
    {21,
     14,
     {"【アオイ】", "体中に機械を埋め込んだ機甲使い。古代兵器「ロストウェポン」を装備する。",
      "　移動速度：Ｄ・Ｃランク",
      "　使用装備：ロストウェポン　　　　　　[人肉を媒介とする機動兵器]",
      "　発動武器：ロストウェポン・バルカン　[超広域への機銃掃射]",
      "　　　　　　Veravo18 ハンドガン 　　　[前方に対する攻撃。脆弱]",
      "　　（ダメージを受けるとロストウェポンが破壊され、使用不能に）",
      "　ボム装備：オーバーブースト", "　　（使用時に装備している武器を乱射する）"}},
};

constexpr std::uint32_t kFormat = platform::text::kDtNoClip;

}  // namespace

std::int32_t PaletteColor(std::int32_t index) {
    if (index >= 0 && index < static_cast<std::int32_t>(kPalette.size())) {
        g_palette_code = kPalette[static_cast<std::size_t>(index)];
    }
    return g_palette_code;
}

std::uint32_t ColorFromCode(std::int32_t code) {
    // Integer division picks out the digit groups and the mask keeps their low 8 bits: code
    // 12345678 gives red 12, green 345 & 0xFF = 89 and blue 678 & 0xFF = 166, so a group above 255
    // wraps rather than saturates.
    const auto red = static_cast<std::uint32_t>(code / 1000000) & 0xFF;
    const auto green = static_cast<std::uint32_t>((code / 1000) % 1000) & 0xFF;
    const auto blue = static_cast<std::uint32_t>(code % 1000) & 0xFF;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

void DrawDescriptionPanel(RunState& run) {
    const std::int32_t index = run.tables.description_panel;
    Graphics& g = run.graphics;
    for (const StageText& stage : kStages) {
        if (stage.index == index) {
            // Stage layout: the title uses the 24-pixel font at y 332 in palette colour 2 and the
            // boss line sits at 372. After that comes one comment line every 16 pixels from 392,
            // so a four-line comment ends at y 440.
            g.DrawText24(stage.title, 16, 332, 0, 0, kFormat, ColorFromCode(PaletteColor(2)));
            g.DrawText16(stage.boss, 16, 372, 0, 0, kFormat, kOpaqueWhite);
            int y = 392;
            for (const std::string_view line : stage.comments) {
                g.DrawText16(line, 16, y, 0, 0, kFormat, kOpaqueWhite);
                y += 16;
            }
            return;
        }
    }
    for (const CharacterText& character : kCharacters) {
        if (character.index == index) {
            const std::uint32_t title = ColorFromCode(PaletteColor(character.colour_index));
            int y = 332;
            for (const std::string_view line : character.lines) {
                // Only the first line is drawn at y 332, so the position alone picks the name's
                // colour; y then jumps to 352 and steps by 16, giving 332, 352, 368, 384 and so
                // on.
                g.DrawText16(line, 16, y, 0, 0, kFormat, y == 332 ? title : kOpaqueWhite);
                y = y == 332 ? 352 : y + 16;
            }
            return;
        }
    }
}

}  // namespace telvo
