/*
 * Turns situation numbers 800 to 949 into words appended to a SpokenLine: family events, personal
 * combat, visits and chats, the dojo and the sword tournament, hired guards, and dealings with the
 * local powers. Each situation is one LineRow in kRows. FindRow finds the row, PickCell chooses
 * one text by speech type and plain or polite form, and AppendWithNames copies that text while
 * putting a name from the message context in place of each '$'. A row may also show a fixed head
 * in the speaker's place and say a lead name before its words. AppendFamilyAndPowerWords runs
 * these steps in that order, and a situation with no row appends nothing.
 */
#include "talk/spoken_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "shell/draw.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

// How many texts a row holds and how one of them is picked.
enum Variants : int8_t {
    // PickCell reads only cells[0]; the other cells of such a row stay null.
    oneText,     // the same words whoever speaks
    // cells[0] is plain and cells[1] polite, chosen by IsPoliteForm on the line's level.
    byForm,      // plain, polite
    // Eight cells, one per type. A speaker of a negative type or of type 8 and up gets no text
    // from such a row.
    byType,      // speech types 0..7
    // Fills all sixteen cells. A polite speaker of type t reads cells[8 + t], so a polite type 3
    // reads cells[11].
    byTypeForm,  // types 0..7 plainly, then types 0..7 politely
    // Eleven cells, the only layout that also covers types 8 to 10; only row 817, the shout in
    // personal combat, uses it.
    byAnyType,   // speech types 0..10
};

// The names a line takes from the message context.
enum NameSlot : int8_t {
    // The zero value, so a names array written as {} or only partly filled holds noName in every
    // unset slot, and NameOf gives an empty string for it.
    noName,
    listenerAddress,      // the words by which the speaker calls the listener
    // The listener's given name from the message context, with no check for an empty listener
    // entry.
    listenerGiven,
    listenerGivenOrNobody,  // "何某" when nobody listens
    // The listener's family name, as the merchant uses in rows 827 to 829.
    listenerFamily,
    // The listener's full name, as used for the winner of a tournament bout or the givers of the
    // new family name.
    listenerFull,
    // The full name of the second person in the message context, the one the dojo master, the
    // tavern keeper and the tea talk speak of.
    otherFull,
    otherFamily,
    // Unlike castleName, this does not read the castle entry of the context; NameOf follows that
    // person's own location.
    otherWhereabouts,     // the castle where word 1's person stands
    // Both houseName and powerName read the house entry of the context, through ContextHouseName
    // and ContextPowerName respectively.
    houseName,
    powerName,
    castleName,
    // Reads the item entry of the context, the same entry townGoods uses, through
    // ContextCourtTitleName.
    courtTitle,
    // Reads the skill entry of the context; rows 845 and 846 put it third, after the person and
    // the castle.
    skillName,
    townGoods,            // what a townsman lacks, by word 6
};

// In a text, '$' stands for the row's next name. It is below every
// Shift-JIS trail byte, so it never splits a character.
const char kNameMark = '$';

// Sixteen cells, what byTypeForm needs; any cell a row does not list is null.
const int kMaxCells = 16;
// Three names, the most any row uses (845 and 846); AppendWithNames puts no name at a fourth '$'.
const int kMaxNames = 3;

// One situation's lines: how a cell is picked, whose head shows, and which names go where. Rows
// are aggregate-initialised, so unlisted names are noName and unlisted cells null.
struct LineRow {
    // The key FindRow compares; int16_t holds every number in the table.
    int16_t situation;
    Variants variants;
    const char* head;  // a role word or fixed name shown instead of the speaker's; nullptr keeps his
    NameSlot lead;     // a name before the words, said whatever the speech type
    // Filled in the order of the '$' marks of the chosen text. The same list serves every cell of
    // the row, so each variant must use its marks in that order, as all sixteen cells of 837 do
    // with the person before the castle.
    NameSlot names[kMaxNames];
    const char* cells[kMaxCells];
};

// The host of the sword tournament in the capital, who also speaks its
// welcome and its prizes under his own name.
const char kTournamentHost[] = "藤浪中納言";

// One row per situation, in ascending order from 800 to 949. FindRow takes the first row whose
// number matches.
const LineRow kRows[] = {
    // The retainer's new family name: his wife's counsel and his choice.
    {800, oneText, nullptr, noName, {}, {"ご家中の重臣といえば、@n千鳥様に羽黒様でございますね。"}},
    {801, oneText, nullptr, noName, {}, {"うむ。じゃが、人の名字をそのまま@n名乗るわけにもいくまい。"}},
    {802, oneText, nullptr, noName, {}, {"それなら、お二方の名字から@n一字ずつ頂いてはいかがです？"}},
    {803, oneText, nullptr, noName, {}, {"一字ずつ…か。@nどちらか一方では角が立つからのう。"}},
    {804, oneText, nullptr, noName, {}, {"おお、なるほど！@nそれならどちらの顔も立つ！"}},
    // The wife names the first giver, the husband the second (each the listener).
    {805, oneText, nullptr, noName, {listenerFull}, {"まずは$様のお名前から@n一字頂いてはいかが？"}},
    {806, oneText, nullptr, noName, {listenerFull}, {"うむ。そして$殿からも一字…@nよし、今日よりわしはこの名字を名乗る！"}},
    // The old daimyo hands the headship to his young son.
    {807, oneText, nullptr, noName, {}, {"父上、お呼びでございましょうか。"}},
    {808, oneText, nullptr, noName, {}, {"うむ、近う寄れ。@n今日はお前に大事な話がある。"}},
    {809, oneText, nullptr, noName, {}, {"はっ。何事でございましょう。"}},
    {810, oneText, nullptr, noName, {}, {"わしは今日をもって隠居する。@n当家の家督はお前に譲る。"}},
    {811, oneText, nullptr, noName, {}, {"本国の仕置きはお前に任せる。@nわしは天下の事に専念する。"}},
    {812, oneText, nullptr, noName, {}, {"どうじゃ、やってくれるな。"}},
    {813, oneText, nullptr, noName, {}, {"し、しかし、それがしはまだ若輩の身。@n父上の代わりが務まりましょうか…。"}},
    {814, oneText, nullptr, noName, {}, {"…いえ、務まるかではなく、@n務めねばならぬのですね。"}},
    {815, oneText, nullptr, noName, {}, {"うむ、それでこそわしの子じゃ。@n励めよ。"}},
    {816, oneText, nullptr, noName, {}, {"…承知いたしました。@n謹んでお受けいたします。"}},
    // A shout in personal combat.
    {817, byAnyType, nullptr, noName, {},
     {"はあッ！！", "えいっ！", "ぬうんッ！", "やあッ！", "せいッ！", "たあっ！", "…ふんッ！", "…はっ！",
      "おらぁッ！", "死ねぇッ！", "ひ、ひいっ！"}},
    // The closest friend at the wedding, with a gift.
    {818, byTypeForm, nullptr, listenerAddress, {},
     {"、祝言おめでとう！@nこれはわしからの祝いの品だ。受け取ってくれ。",
      "、ご結婚おめでとう。@nわたくしからのお祝いです。お納めなさい。",
      "、めでたいのう！@nこれはわしからの祝いじゃ。取っておけ。",
      "、祝言おめでとう。@n祝いの品だ、受け取ってくれ。",
      "、まことに祝着至極。@nそれがしより心ばかりの品を贈ろう。",
      "、ご結婚おめでとう。@nささやかですが、お祝いの品ですわ。",
      "、…めでたいな。@n祝いだ。取っておけ。",
      "、…おめでとう。@n祝いの品だ。",
      "、祝言おめでとうございまする！@nこれは拙者からの祝いの品にござる。",
      "、ご結婚まことにおめでとうございます。@nわたくしからのお祝いの品でございます。",
      "、めでたい事でございますのう。@nわしからの祝いの品、お納めくだされ。",
      "、祝言おめでとうございます。@n祝いの品です、お納めください。",
      "、ご婚儀、祝着至極に存じまする。@nそれがしより心ばかりの品を。",
      "、ご結婚おめでとうございます。@nお祝いの品をお持ちしましたわ。",
      "、…おめでとうございます。@n祝いの品です。",
      "、…おめでとうございます。@nこれを。"}},
    // The groom's or the bride's thanks.
    {819, byTypeForm, nullptr, noName, {},
     {"これはかたじけない。@n感謝いたす。",
      "ありがとう。@n大切にいたしますよ。",
      "これはすまんのう。@nありがたく頂くぞ。",
      "すまないな。@nありがたく受け取っておく。",
      "これはご丁寧に。@n御厚情、痛み入る。",
      "まあ、嬉しいわ。@n大切にしますね。",
      "…すまんな。",
      "…ありがとう。",
      "これはかたじけのうございます。@n心より感謝いたしまする。",
      "ありがとうございます。@n大切にいたします。",
      "これはかたじけない。@nありがたく頂戴いたしますぞ。",
      "ありがとうございます。@nありがたく頂戴します。",
      "御厚情、まことに痛み入りまする。",
      "まあ、ありがとうございます。@n大切にいたしますわ。",
      "…かたじけない。",
      "…ありがとうございます。"}},
    // A proposal of marriage.
    {820, byType, nullptr, listenerAddress, {},
     {"、わしの妻になってくれぬか。@n生涯大切にするぞ。",
      "、わたくしと夫婦になってくださいませんか。",
      "、わしと一緒になってはくれんか。@n悪いようにはせんぞ。",
      "、わたしと夫婦になってくれないか。",
      "、それがしの伴侶となってはいただけぬか。@n生涯添い遂げる覚悟にござる。",
      "、わたくしと一緒になってくださいませんか？",
      "、…俺の妻になれ。",
      "、…わたしと夫婦になってくれ。"}},
    // The proposal accepted.
    {821, byTypeForm, nullptr, noName, {},
     {"わしもそなたの事を常々想っていた…。",
      "わたくしもあなたをお慕いしておりました…。",
      "わしもお主の事を想うておったのじゃ…。",
      "わたしもお前の事を想っていた…。",
      "それがしも、そなたを心に懸けておった…。",
      "嬉しい…わたくしもずっと想っておりましたわ。",
      "…俺もだ。",
      "…わたしもだ。",
      "拙者もあなた様の事を常々お慕いしておりました…。",
      "わたくしも、ずっとお慕い申し上げておりました…。",
      "わしもあなた様をお慕いしておりましたぞ…。",
      "わたしもあなた様をお慕いしていました…。",
      "それがしも、かねてよりお慕い申しておりました…。",
      "嬉しゅうございます…わたくしもお慕いしておりましたわ。",
      "…わたしもです。",
      "…わたしも、お慕いしておりました。"}},
    // The proposal refused by one who has vowed celibacy.
    {822, byForm, nullptr, noName, {},
     {"すまぬが、わしは不犯を誓った身だ。@nお気持ちだけ頂いておく。",
      "申し訳ございませぬが、不犯を誓った身でございます。@nお気持ちだけ頂戴いたします。"}},
    // Bandits near the castle.
    {823, oneText, "足軽", noName, {}, {"申し上げます！@n近くに野盗が住み着き、村々を荒らしております！"}},
    {824, byType, nullptr, noName, {},
     {"よし、わしが退治してくれよう。",
      "わかりました。わたくしが成敗いたします。",
      "よかろう、わしが懲らしめてやるわい。",
      "よし、わたしが片付けてやろう。",
      "相分かった。それがしが討ち平らげよう。",
      "まあ、放っておけませんね。わたくしが参りましょう。",
      "…俺が斬る。",
      "…わたしが行く。"}},
    {825, byType, nullptr, noName, {},
     {"それは大変だな。", "それは困りましたね。", "ほう、それは難儀じゃのう。", "それは厄介だな。",
      "ふむ、由々しき事よ。", "まあ、それは大変ですね。", "…そうか。", "…そうか、大変だな。"}},
    // A unit joins an ally's attack.
    {826, byType, nullptr, noName, {},
     {"我が隊も続け！", "我が隊も続きなさい！", "遅れるでないぞ、続くのじゃ！", "我らも続くぞ！",
      "好機逃すべからず、続け！", "皆さん、わたくしたちも続きましょう！", "…続け。", "…遅れるな。"}},
    // The visiting merchant.
    {827, oneText, "商人", noName, {listenerFamily}, {"$様、今日は珍しい品を@nお持ちいたしました。"}},
    {828, oneText, "商人", noName, {listenerFamily}, {"こちらの品、$様にだけ特別に@n金２０００でお譲りいたしましょう。"}},
    {829, oneText, "商人", noName, {listenerFamily}, {"$様、毎度ありがとうございます。@n今後ともご贔屓に。"}},
    // The defence of a castle asked for and granted.
    {830, byTypeForm, nullptr, listenerAddress, {castleName},
     {"、$の守り、わしに任せてはくれぬか。",
      "、$の守りをわたくしにお任せなさい。",
      "、$の守り、わしに任せてみんか。",
      "、$の守りはわたしに任せてくれ。",
      "、$の守り、それがしが引き受けよう。",
      "、$の守りをわたくしに任せてくださいね。",
      "、…$は俺が守る。",
      "、…$はわたしが守ろう。",
      "、$の守り、拙者にお任せくだされ。",
      "、$の守りをわたくしにお任せくださいませ。",
      "、$の守り、わしにお任せ願えませぬかのう。",
      "、$の守りをわたしにお任せください。",
      "、$の守り、それがしに仰せ付けくだされ。",
      "、$の守り、わたくしにお任せいただけませんか。",
      "、…$の守り、お任せを。",
      "、…$の守り、わたしにお任せを。"}},
    {831, byTypeForm, nullptr, noName, {},
     {"わかった、お前に任せよう。", "わかりました。あなたに任せます。", "よかろう、お主に任せるぞい。",
      "わかった。お前に任せる。", "うむ、そなたに任せよう。", "わかりました。お任せしますね。", "…任せた。",
      "…頼んだぞ。",
      "承知いたした。お任せいたそう。", "承知いたしました。お任せいたします。",
      "よろしゅうござる。お任せいたしますぞ。", "わかりました。お任せします。", "承知仕った。よろしくお頼み申す。",
      "わかりました。よろしくお願いしますね。", "…お任せします。", "…お願いします。"}},
    // Visits: an escort asked for, and declined.
    {832, byTypeForm, nullptr, listenerAddress, {castleName},
     {"、すまぬが$まで送ってはくれぬか。",
      "、$までわたくしを送っていただけますか。",
      "、ちと$まで送ってくれんかのう。",
      "、$まで送ってくれないか。",
      "、$まで同道を頼めぬか。",
      "、$まで一緒に来てくれませんか？",
      "、…$まで送ってくれ。",
      "、…$まで頼めるか。",
      "、恐れ入るが、$まで送っていただけませぬか。",
      "、恐れ入りますが、$までお送りいただけますでしょうか。",
      "、すまぬが$まで送ってくださらんかのう。",
      "、$まで送っていただけませんか。",
      "、$までのご同道、お願い申し上げる。",
      "、$までご一緒していただけませんか？",
      "、…$まで、お願いできますか。",
      "、…$まで、お願いします。"}},
    {833, byTypeForm, nullptr, noName, {},
     {"そうか…いや無理を言って悪かった。", "そうですか…無理を言いましたね。", "そうか…いや、無理を言うたのう。",
      "そうか…無理を言ったな。", "左様か…無理を申した。忘れてくれ。", "そうですか…無理を言ってごめんなさいね。",
      "…そうか。すまん。", "…そうか。悪かった。",
      "左様でござるか…無理を申して失礼いたした。", "そうでございますか…無理を申しました。",
      "そうでござるか…無理を申しましたのう。", "そうですか…無理を言ってすみません。",
      "左様でござるか…ご無礼仕った。", "そうですか…無理を申し上げましたわ。", "…そうですか。失礼しました。",
      "…そうですか。すみません。"}},
    // Chats.
    {834, byTypeForm, nullptr, noName, {},
     {"ほう、興味深い話だ。", "興味深いお話です。", "ほほう、面白い話じゃのう。", "へえ、面白い話だな。",
      "ほう、実に興味深い。", "まあ、面白いお話ですね。", "…ほう。", "…面白いな。",
      "ほう、興味深いお話でござる。", "興味深いお話でございます。", "ほほう、面白いお話ですのう。",
      "面白いお話ですね。", "ほう、まことに興味深きお話にござる。", "まあ、とても面白いお話ですわ。",
      "…興味深いです。", "…面白いです。"}},
    {835, byTypeForm, nullptr, noName, {},
     {"剣の腕を磨くなら、@n名のある剣豪と立ち合うのが一番だぞ。",
      "剣の道を極めたいなら、@n名高い剣豪と手合わせなさい。",
      "剣を極めたくば、@n名のある剣豪と立ち合うことじゃ。",
      "剣を極めるなら、@n名の知れた剣豪と戦うことだな。",
      "剣の道を究めんと欲すれば、@n名だたる剣豪と立ち合うべし。",
      "剣を極めるには、名のある剣豪と@n手合わせするのがよいそうですね。",
      "…剣を極めたくば、強い者と戦え。",
      "…強くなりたければ、剣豪と戦うことだ。",
      "剣の腕を磨くなら、@n名のある剣豪と立ち合うのが一番でござる。",
      "剣の道を極めるには、名高い剣豪と@n手合わせするのがよろしいかと存じます。",
      "剣を極めたくば、@n名のある剣豪と立ち合うのがよいですぞ。",
      "剣を極めるなら、@n名の知れた剣豪と戦うのがよいそうです。",
      "剣の道を究めんとすれば、@n名だたる剣豪と立ち合うべしと申します。",
      "剣を極めるには、名のある剣豪と@n手合わせするのがよいそうですわ。",
      "…剣を極めるなら、剣豪と戦うことです。",
      "…強くなるには、剣豪と戦うことです。"}},
    {836, byTypeForm, nullptr, noName, {},
     {"城下で野盗退治を請け負えば、@n町の治安が良くなるそうだ。",
      "野盗退治を引き受ければ、@n城下の治安が良くなるのですよ。",
      "野盗を退治してやれば、@n城下の治安も良うなるものじゃ。",
      "野盗を退治すれば、@n城下の治安が良くなるらしいな。",
      "野盗を討てば城下の治安が改まる。@nこれ道理なり。",
      "野盗退治をすると、@n城下の町が安心になるそうですね。",
      "…野盗を斬れば、町が静かになる。",
      "…野盗退治は町の治安のためになる。",
      "城下で野盗退治を請け負えば、@n町の治安が良くなるそうでござる。",
      "野盗退治を引き受けますと、@n城下の治安が良くなるそうでございます。",
      "野盗を退治すれば、@n城下の治安も良うなりますぞ。",
      "野盗を退治すれば、@n城下の治安が良くなるそうです。",
      "野盗を討てば、城下の治安が@n改まると申します。",
      "野盗退治をすると、@n城下が安心になるそうですわ。",
      "…野盗を退治すれば、町の治安が良くなります。",
      "…野盗退治は、治安のためになります。"}},
    {837, byTypeForm, nullptr, noName, {otherFull, otherWhereabouts},
     {"$という者が@n$の城下におるそうだ。",
      "$という方が@n$の城下にいるそうですよ。",
      "$という者が@n$の城下におるそうじゃ。",
      "$という者が@n$の城下にいるらしいな。",
      "聞くところ、$なる者が@n$の城下に在るという。",
      "$という方が@n$の城下にいらっしゃるそうですね。",
      "…$が@n$にいるらしい。",
      "…$は@n$の城下にいるそうだ。",
      "$という者が@n$の城下におるそうでござる。",
      "$という方が@n$の城下にいらっしゃるそうでございます。",
      "$という者が@n$の城下におるそうですぞ。",
      "$という者が@n$の城下にいるそうです。",
      "聞くところ、$なる者が@n$の城下に在ると申します。",
      "$という方が@n$の城下にいらっしゃるそうですわ。",
      "…$が@n$にいるそうです。",
      "…$は@n$の城下にいるそうです。"}},
    {838, byTypeForm, nullptr, noName, {},
     {"そういえば…、", "そうそう…、", "おお、そういえば…、", "そういや…、", "時に…、", "そういえば、ですね…、",
      "…そういえば、", "…ところで、",
      "そういえばでござるが…、", "そういえば…でございますが、", "おお、そういえばですな…、",
      "そういえば…ですが、", "時に申し上げますが…、", "あの、そういえば…、", "…そういえば、ですが、", "…あの、"}},
    {839, byTypeForm, nullptr, noName, {},
     {"そうか。", "そうですか。", "そうかそうか。", "そうなのか。", "左様か。", "まあ、そうなのですね。", "…そうか。",
      "…ふうん。",
      "左様でござるか。", "そうでございますか。", "ほう、そうですかな。", "そうなのですか。", "左様にござるか。",
      "まあ、そうでしたの。", "…そうですか。", "…はい。"}},
    {840, byTypeForm, nullptr, noName, {},
     {"同じ兵種で戦い続ければ、@nその兵種の技が身につくぞ。",
      "同じ兵種で戦い続ければ、@nその技を身につけられますよ。",
      "同じ兵で戦を重ねれば、@nその兵の技が身につくものじゃ。",
      "同じ兵種で何度も戦えば、@nその技が身につくぞ。",
      "一つの兵種にて戦を重ねれば、@n自ずとその技を会得するものよ。",
      "同じ兵種で戦い続けると、@nその技が身につくそうですね。",
      "…同じ兵で戦え。技が身につく。",
      "…同じ兵種で戦えば、技を覚える。",
      "同じ兵種で戦い続ければ、@nその兵種の技が身につくそうでござる。",
      "同じ兵種で戦い続けますと、@nその技が身につくそうでございます。",
      "同じ兵で戦を重ねれば、@nその兵の技が身につきますぞ。",
      "同じ兵種で何度も戦えば、@nその技が身につくそうです。",
      "一つの兵種にて戦を重ねれば、@nその技を会得すると申します。",
      "同じ兵種で戦い続けると、@nその技が身につくそうですわ。",
      "…同じ兵で戦えば、技が身につきます。",
      "…同じ兵種で戦えば、技を覚えます。"}},
    // The dojo master's hints.
    {841, oneText, "道場主", noName, {}, {"門弟たちに腕前を見せてやってくれ。@n良い励みになる。"}},
    {842, oneText, "道場主", noName, {}, {"腕を上げたくば、@n数多く勝ち抜くことだ。"}},
    {843, oneText, "道場主", noName, {}, {"名もなき野盗をいくら斬っても@n腕は上がらぬぞ。"}},
    {844, oneText, "道場主", noName, {otherFull, otherWhereabouts},
     {"$殿という強者が$の城下におるそうだ。@n一度手合わせしてみるとよい。"}},
    {845, oneText, "道場主", noName, {otherFull, otherWhereabouts, skillName},
     {"$殿という者が$の城下におる。@n秘伝「$」の使い手と聞く。"}},
    {846, oneText, "道場主", noName, {otherFull, otherWhereabouts, skillName},
     {"$殿が$の城下におる。@n$に長けた者と聞く。訪ねてみるがよい。"}},
    // Sparring.
    {847, byTypeForm, nullptr, listenerAddress, {},
     {"、一手手合わせ願おうか。", "、わたくしと手合わせなさい。", "、ひとつ手合わせせんか。",
      "、わたしと手合わせしないか。", "、一手ご指南願おう。", "、手合わせしてみませんか？", "、…立ち合え。",
      "、…手合わせしろ。",
      "、一手お手合わせ願えませぬか。", "、お手合わせ願えますでしょうか。", "、ひとつお手合わせ願えますかな。",
      "、お手合わせいただけませんか。", "、一手ご指南賜りたく存ずる。", "、お手合わせしていただけませんか？",
      "、…お手合わせを。", "、…お手合わせ、お願いします。"}},
    {848, byTypeForm, nullptr, noName, {},
     {"いいだろう、望むところだ。", "よろしい、受けて立ちます。", "よかろう、受けて立つぞい。", "いいぞ、受けて立とう。",
      "望むところ。いざ。", "ええ、喜んでお受けしますわ。", "…いいだろう。", "…受けて立つ。",
      "喜んでお相手いたそう。", "喜んでお受けいたします。", "よろしゅうござる、お相手いたしますぞ。", "はい、お受けします。",
      "謹んでお相手仕る。", "はい、喜んでお相手いたしますわ。", "…お相手します。", "…お受けします。"}},
    {849, byTypeForm, nullptr, noName, {},
     {"わしの勝ちだ、まだまだだな。", "わたくしの勝ちです。精進なさい。", "わしの勝ちじゃ。まだまだ青いのう。",
      "わたしの勝ちだな。まだまだだ。", "勝負あり。修行が足らぬな。", "わたくしの勝ちですね。また挑んでくださいね。",
      "…俺の勝ちだ。", "…わたしの勝ちだ。",
      "拙者の勝ちでござるな。", "わたくしの勝ちでございます。", "わしの勝ちですな。", "わたしの勝ちです。",
      "勝負ありましたな。", "わたくしの勝ちですわ。", "…勝ちました。", "…わたしの勝ちです。"}},
    {850, byTypeForm, nullptr, noName, {},
     {"見事な腕だ、次は負けぬぞ。", "見事です。次は負けませんよ。", "見事じゃ。次はこうはいかんぞ。",
      "やるな。次は負けないぞ。", "見事なり。次こそは。", "お見事ですね。次は負けませんわ。", "…次は負けん。",
      "…次は勝つ。",
      "見事な腕前でござる。次は負けませぬぞ。", "お見事でございます。次は負けません。",
      "見事な腕ですな。次はこうはいきませんぞ。", "お見事です。次は負けません。", "お見事にござる。次こそは一矢報い申す。",
      "お見事ですわ。次は負けませんよ。", "…お見事です。", "…参りました。"}},
    // The tournament, as the dojo master tells of it.
    {851, oneText, "道場主", noName, {listenerGiven}, {"$殿、近々京で剣術の御前試合が@n催されるそうだ。"}},
    {852, byType, nullptr, noName, {},
     {"ほう、それは初耳だな。", "まあ、それは初耳です。", "ほう、それは初耳じゃ。", "へえ、初耳だな。",
      "ほう、寡聞にして知らなんだ。", "まあ、初めて聞きましたわ。", "…初耳だ。", "…知らなかった。"}},
    {853, oneText, "道場主", noName, {}, {"毎年七月、藤浪中納言様が京にて@n催されておる。腕に覚えがあれば出てみよ。"}},
    // The sword tournament.
    {854, byType, nullptr, noName, {},
     {"今日ここで剣術の試合があると@n聞いて来たのだが。",
      "今日こちらで剣術の試合があると@n伺いました。",
      "今日はここで剣術試合があると@n聞いたんじゃが。",
      "今日ここで試合があると聞いて来たぞ。",
      "本日こちらにて剣の試合が@n催されると聞き及んだが。",
      "今日こちらで剣術の試合があると@n聞きましたの。",
      "…今日、試合があると聞いた。",
      "…試合があると聞いた。"}},
    {855, oneText, kTournamentHost, noName, {}, {"ようこそ参られた、名だたる剣客の方々。@n存分に腕を競われよ。"}},
    {856, oneText, "検分役", noName, {}, {"それでは一回戦を開始する。"}},
    {857, oneText, "検分役", noName, {}, {"それでは二回戦を開始する。"}},
    {858, oneText, "検分役", noName, {}, {"それでは三回戦を開始する。"}},
    {859, oneText, "検分役", noName, {}, {"それでは準決勝を開始する。"}},
    {860, oneText, "検分役", noName, {}, {"それではいよいよ決勝を開始する。"}},
    {861, oneText, "検分役", noName, {listenerFull}, {"勝者、$殿！"}},
    {862, oneText, kTournamentHost, noName, {listenerFull}, {"$殿、見事な優勝であった。@nその剣、天下に比類なし。"}},
    {863, oneText, kTournamentHost, noName, {listenerFull}, {"$殿も見事な戦いぶりであった。@n惜しくも及ばなんだが、天晴れじゃ。"}},
    {864, oneText, kTournamentHost, noName, {}, {"他の方々も見事な腕前であった。"}},
    {865, oneText, kTournamentHost, noName, {}, {"これにて試合を終える。@n皆々、大儀であった。"}},
    {866, byTypeForm, nullptr, listenerAddress, {},
     {"、相手にとって不足なし！", "、手加減はしませんよ。", "、若いの、手加減はせんぞ。", "、手加減はしないぞ。",
      "、いざ尋常に勝負。", "、お手柔らかにお願いしますね。", "、…容赦はせん。", "、…覚悟しろ。",
      "、お相手つかまつる！", "、よろしくお願いいたします。", "、お相手願いますぞ。", "、よろしくお願いします。",
      "、いざ尋常に勝負願い奉る。", "、お手柔らかにお願いいたしますわ。", "、…参ります。", "、…お相手願います。"}},
    {867, byType, nullptr, noName, {},
     {"いざ参る！", "参ります！", "ゆくぞい！", "行くぞ！", "いざ尋常に！", "参りますわ！", "…参る。", "…行く。"}},
    {868, byType, nullptr, noName, {},
     {"うーむ、わしもまだまだだな…。", "わたくしもまだまだですね…。", "むう、わしも老いたかのう…。",
      "くっ、まだまだだな…。", "修行が足らぬか…。無念。", "まだまだ精進が足りませんわね…。", "…未熟だ。",
      "…まだまだか。"}},
    // Hired bodyguards: hired, and taking their leave.
    {869, oneText, "浪人", noName, {}, {"雇ってもらえるとはありがたい。@nこの腕、存分に使ってくれ。"}},
    {870, oneText, "くノ一", noName, {}, {"ふふ、お任せを。@nあなた様の身はわたしがお守りします。"}},
    {871, oneText, "豪傑", noName, {}, {"がっはっは！わしが付いておれば@n百人力よ！"}},
    {872, oneText, "陰陽師", noName, {}, {"星の巡りが良い。@nあなた様の身、陰陽の術にてお護りいたそう。"}},
    {873, oneText, "剣豪", noName, {}, {"…雇われた以上、務めは果たす。"}},
    {874, oneText, "浪人", noName, {}, {"約束の期限だ。@n世話になったな。"}},
    {875, oneText, "くノ一", noName, {}, {"お約束の時が参りました。@nそれでは、ごきげんよう。"}},
    {876, oneText, "豪傑", noName, {}, {"期限じゃ！@nまた暴れたくなったら呼んでくれい！"}},
    {877, oneText, "陰陽師", noName, {}, {"契りの期が満ちました。@n息災であられよ。"}},
    {878, oneText, "剣豪", noName, {}, {"…期限だ。さらばだ。"}},
    // The local powers greet an envoy.
    {879, oneText, "公家", noName, {listenerGivenOrNobody}, {"これは$殿、よくぞ参られた。"}},
    {880, oneText, "地侍", noName, {listenerGivenOrNobody}, {"$殿か、よう来なすった。"}},
    {881, oneText, "首領", noName, {listenerGivenOrNobody}, {"…$殿か。何用だ。"}},
    {882, oneText, "頭領", noName, {listenerGivenOrNobody}, {"おう、$殿か！よく来たな。"}},
    {883, oneText, "商人", noName, {listenerGivenOrNobody}, {"これはこれは$様、@nようこそお越しくださいました。"}},
    {884, oneText, "僧", noName, {listenerGivenOrNobody}, {"これは$様、@nようこそお参りくださった。"}},
    // The envoy's gift, humbly and bluntly offered.
    {885, byType, nullptr, noName, {},
     {"つまらぬ物ですが、お納めくだされ。", "心ばかりの品でございます。@nどうぞお納めください。",
      "ほんの気持ちでございます。@nお納めくだされ。", "つまらない物ですが、受け取ってください。",
      "些少ながら、お納め願いたく存ずる。", "ささやかな品ですが、@nお受け取りくださいませ。", "…心ばかりの品です。",
      "…どうぞ、お納めを。"}},
    {886, byType, nullptr, noName, {},
     {"土産だ、受け取れ。", "贈り物です。受け取りなさい。", "土産じゃ、取っておけ。", "土産だ。受け取ってくれ。",
      "進物である。受けられよ。", "贈り物ですわ。どうぞ。", "…受け取れ。", "…やる。"}},
    // The gift accepted, by kind of power.
    {887, oneText, "公家", noName, {}, {"ほほほ、殊勝な心がけじゃ。@nありがたく頂戴いたそう。"}},
    {888, oneText, "地侍", noName, {}, {"これはありがたい。@n遠慮なく頂くぞ。"}},
    {889, oneText, "首領", noName, {}, {"…よかろう。受け取っておく。"}},
    {890, oneText, "頭領", noName, {}, {"おう、気が利くじゃねえか！"}},
    {891, oneText, "商人", noName, {}, {"これはこれは、ありがとうございます。@n今後ともよしなに。"}},
    {892, oneText, "僧", noName, {}, {"ありがたや。@n御仏もお喜びになろう。"}},
    // The gift refused, by kind of power.
    {893, oneText, "公家", noName, {}, {"このような物、麿には不要じゃ。"}},
    {894, oneText, "地侍", noName, {}, {"施しは受けぬ。持って帰られよ。"}},
    {895, oneText, "首領", noName, {}, {"…物で我らは動かぬ。"}},
    {896, oneText, "頭領", noName, {}, {"こんなもんいらねえよ！"}},
    {897, oneText, "商人", noName, {}, {"せっかくですが、@nお受けするわけには参りません。"}},
    {898, oneText, "僧", noName, {}, {"拙僧には無用の品でござる。"}},
    // Peace through the court.
    {899, byType, nullptr, noName, {houseName},
     {"$との和睦の仲立ちをお願いしたい。", "$との和睦の仲介をお願いいたします。",
      "$との和睦、取り持ってくださらんか。", "$との和睦を取り持ってほしい。", "$との和議の斡旋を願い奉る。",
      "$との和睦の仲立ちを@nお願いできませんか。", "…$との和睦を頼みたい。", "…$との和睦を頼む。"}},
    {900, oneText, "公家", noName, {}, {"よかろう。@n麿が取り持って進ぜよう。"}},
    {901, oneText, "公家", noName, {}, {"麿は忙しいのじゃ。@n他を当たられよ。"}},
    // The lord sends an envoy to a power.
    {902, byTypeForm, nullptr, listenerAddress, {powerName},
     {"、$との交渉を任せるぞ。", "、$との交渉に行きなさい。", "、$との交渉に行ってくれんか。",
      "、$と交渉してきてくれ。", "、$との折衝、そなたに任せる。", "、$との交渉をお願いしますね。",
      "、…$と話をつけてこい。", "、…$と交渉してこい。",
      "、$との交渉をお任せいたす。", "、$との交渉をお願いいたします。", "、$との交渉、お頼み申しますぞ。",
      "、$との交渉をお願いします。", "、$との折衝、お頼み申す。", "、$との交渉をお願いできますか。",
      "、…$との交渉を頼みます。", "、…$との交渉をお願いします。"}},
    // A court title.
    {903, byType, nullptr, noName, {courtTitle},
     {"$の官位を賜りたく参上した。", "$の官位を賜りたく@nお願い申し上げます。", "$の官位を頂戴できんかのう。",
      "$の官位を頂きたい。", "$の官位を拝受いたしたく、@n参上仕った。", "$の官位を@nいただけませんでしょうか。",
      "…$の官位を賜りたい。", "…$の官位を頼む。"}},
    {904, oneText, "公家", noName, {}, {"よかろう。@n帝に奏上して進ぜよう。"}},
    {905, oneText, "公家", noName, {courtTitle}, {"$の官位など、@nそなたらには分不相応じゃ。"}},
    // Requests of the envoy.
    {906, byType, nullptr, noName, {},
     {"我が家の名を世に広めてはくれぬか。", "当家の名を広めていただけますか。", "わが家の名を広めてくれんかのう。",
      "うちの家の名を広めてくれないか。", "当家の名声を天下に広めていただきたい。", "当家の評判を広めていただけませんか。",
      "…当家の名を広めてくれ。", "…家の名を広めてほしい。"}},
    {907, byType, nullptr, noName, {},
     {"当家の評判を高めてもらいたい。", "当家の評判を高めていただきたいのです。", "当家の評判を上げてくださらんか。",
      "家の評判を上げてほしいんだ。", "当家の威名を四方に喧伝されたし。", "当家の良い噂を流していただけませんか。",
      "…評判を上げてくれ。", "…評判を頼む。"}},
    // The powers' answers to a request, by kind: yes, then no.
    {908, oneText, "公家", noName, {}, {"よかろう。麿に任せるがよい。"}},
    {909, oneText, "公家", noName, {}, {"麿には関わりのない事じゃ。"}},
    {910, oneText, "地侍", noName, {}, {"承知した。任せておけ。"}},
    {911, oneText, "地侍", noName, {}, {"その話、断らせてもらう。"}},
    {912, oneText, "首領", noName, {}, {"…承知。"}},
    {913, oneText, "首領", noName, {}, {"…断る。"}},
    {914, oneText, "頭領", noName, {}, {"おう、引き受けたぜ！"}},
    {915, oneText, "頭領", noName, {}, {"冗談じゃねえ、お断りだ！"}},
    {916, oneText, "商人", noName, {}, {"かしこまりました。@nお引き受けいたしましょう。"}},
    {917, oneText, "商人", noName, {}, {"申し訳ございませんが、@nその件はお受けいたしかねます。"}},
    {918, oneText, "僧", noName, {}, {"よろしかろう。@n拙僧らが力添えいたそう。"}},
    {919, oneText, "僧", noName, {}, {"拙僧らの関わる事ではござらぬ。"}},
    {920, byType, nullptr, noName, {houseName},
     {"$の悪い噂を流してはくれぬか。", "$の悪評を広めていただけますか。", "$の悪い噂を広めてくれんかのう。",
      "$の悪い噂を流してくれないか。", "$の悪名を世に広めていただきたい。", "$の悪い噂を@n流していただけませんか。",
      "…$の悪評を流せ。", "…$の悪い噂を頼む。"}},
    {921, byType, nullptr, noName, {},
     {"南蛮と交易したい。@n船を出してくれぬか。", "異国と交易したいのです。@n船を出していただけますか。",
      "南蛮と商いがしたいのじゃ。@n船を貸してくれんか。", "異国と交易したい。@n船を出してくれないか。",
      "海の彼方と交易を望む。@n船を賜りたい。", "南蛮と交易をしたいのです。@n船をお願いできますか。",
      "…交易の船を出してくれ。", "…船を頼みたい。"}},
    {922, oneText, "頭領", noName, {}, {"悪いが、今は空いてる船がねえんだ。"}},
    {923, byType, nullptr, noName, {houseName, castleName},
     {"$の$を攻めてはくれぬか。", "$の$を攻めていただけますか。", "$の$を攻めてくれんかのう。",
      "$の$を攻めてくれないか。", "$の$を討っていただきたい。", "$の$を攻めていただけませんか。",
      "…$の$を攻めてくれ。", "…$の$を攻めてほしい。"}},
    {924, byType, nullptr, noName, {},
     {"物資を回してはもらえぬか。", "物資を分けていただけますか。", "物資を分けてくれんかのう。",
      "物資を分けてくれないか。", "兵糧物資のご援助を願いたい。", "物資を融通していただけませんか。", "…物資を頼む。",
      "…物資が欲しい。"}},
    {925, byType, nullptr, noName, {houseName, castleName},
     {"$の$に謀略を@n仕掛けてはくれぬか。", "$の$に謀略を@n仕掛けていただけますか。",
      "$の$に一計を@n案じてくれんかのう。", "$の$に謀略を@n仕掛けてくれないか。", "$の$に策を@n巡らせていただきたい。",
      "$の$を@n撹乱していただけませんか。", "…$の$に仕掛けてくれ。", "…$の$を頼む。"}},
    // A subordinate proposes an envoy to a power.
    {926, byTypeForm, nullptr, listenerAddress, {powerName},
     {"、$に使者を送ってはどうだ。", "、$に使者を送りましょう。", "、$に使いを出してはどうじゃ。",
      "、$に使者を出してはどうだ。", "、$へ使者を遣わすべきと存ずる。", "、$に使者を送ってはいかがですか？",
      "、…$に使者を送りたい。", "、…$に使者を出そう。",
      "、$に使者を送ることをお許しくだされ。", "、$に使者を送りたく存じます。", "、$に使いを出してもよろしいかのう。",
      "、$に使者を出してもよろしいですか。", "、$へ使者を遣わす事、お許し願いたい。",
      "、$に使者を送らせていただけませんか？", "、…$へ使者を送らせてください。", "、…$に使者を出させてください。"}},
    // The imperial envoy.
    {927, oneText, "勅使", noName, {houseName}, {"帝は$の忠勤を@n殊の外お喜びである。"}},
    {928, byType, nullptr, noName, {},
     {"ははっ…拙者如きに過分な事でございまする。", "ありがたき幸せにございます…。", "ははっ…もったいなきお言葉にございます。",
      "ははっ…身に余る光栄です。", "ははっ…恐悦至極に存じ奉りまする。", "もったいないお言葉でございます…。",
      "…ははっ。ありがたき幸せ。", "…もったいのうございます。"}},
    // Tribute from the powers.
    {929, oneText, "地侍", noName, {}, {"日頃の礼だ。@n我らからの貢ぎ物を受け取ってくれ。"}},
    {930, oneText, "商人", noName, {}, {"いつもお世話になっております。@nささやかな品をお納めください。"}},
    {931, oneText, "僧", noName, {}, {"御仏のご加護を。@n寺よりの品をお納めくだされ。"}},
    // The tavern's delivery jobs.
    {932, oneText, "店主", noName, {townGoods}, {"町の者が$を欲しがっておる。@n届けてやってはくれんか。"}},
    {933, oneText, "店主", noName, {}, {"おお、確かに受け取った。@nご苦労だったな。"}},
    {934, byType, nullptr, noName, {houseName, castleName},
     {"$の$の物資を@n奪ってはくれぬか。", "$の$の物資を@n奪っていただけますか。", "$の$の蔵を@n荒らしてくれんかのう。",
      "$の$の物資を@n奪ってくれないか。", "$の$の糧秣を@n掠め取っていただきたい。", "$の$の物資を@n奪っていただけませんか。",
      "…$の$の物資を奪え。", "…$の$の蔵を頼む。"}},
    // Castle tasks ordered by the lord.
    {935, byTypeForm, nullptr, listenerAddress, {castleName},
     {"、$の兵を鍛えてくれ。", "、$の兵を鍛えなさい。", "、$の兵を鍛えてやってくれ。", "、$の兵の訓練を頼む。",
      "、$にて兵の調練に当たれ。", "、$の兵の訓練をお願いしますね。", "、…$の兵を鍛えろ。", "、…$で兵を鍛えてくれ。",
      "、$の兵の訓練をお頼み申す。", "、$の兵の訓練をお願いいたします。", "、$の兵を鍛えてくださらんか。",
      "、$の兵の訓練をお願いします。", "、$にて兵の調練をお願い申す。", "、$の兵を鍛えていただけますか。",
      "、…$の兵の訓練を頼みます。", "、…$で兵の訓練をお願いします。"}},
    {936, byTypeForm, nullptr, listenerAddress, {castleName},
     {"、$の城下を見回ってくれ。", "、$の城下を見回りなさい。", "、$の城下を見回ってきてくれんか。",
      "、$の城下の見回りを頼む。", "、$の城下を巡察せよ。", "、$の城下の見回りをお願いしますね。",
      "、…$の城下を見回れ。", "、…$の城下を見てきてくれ。",
      "、$の城下の見回りをお頼み申す。", "、$の城下の見回りをお願いいたします。", "、$の城下を見回ってくださらんか。",
      "、$の城下の見回りをお願いします。", "、$の城下の巡察をお願い申す。", "、$の城下を見回っていただけますか。",
      "、…$の城下の見回りを頼みます。", "、…$の城下の見回り、お願いします。"}},
    {937, oneText, "店主", noName, {otherFull}, {"$殿に品物を届ける仕事があるんだが、@nやってみるかい？"}},
    {938, oneText, "店主", noName, {otherWhereabouts, otherFamily}, {"この品を$にいる@n$殿に届けてくれ。"}},
    // A delivery handed over.
    {939, byTypeForm, nullptr, noName, {},
     {"これを届けるよう頼まれて来た。", "これをお届けするよう頼まれました。", "これを届けるよう頼まれてのう。",
      "これを届けるよう頼まれたんだ。", "これを届けるよう言付かって参った。", "これをお届けするよう頼まれましたの。",
      "…届け物だ。", "…これを届けに来た。",
      "これをお届けするよう頼まれて参りました。", "こちらをお届けするよう申し付かりました。",
      "これをお届けするよう頼まれましてのう。", "お届け物を持って参りました。",
      "これをお届けするよう言付かって参りました。", "こちらをお届けに参りましたわ。", "…お届け物です。",
      "…これを届けに参りました。"}},
    {940, byTypeForm, nullptr, noName, {},
     {"おお、すまんな。確かに受け取った。", "ご苦労様でした。確かに受け取りました。", "おお、ご苦労じゃったのう。",
      "わざわざすまないな。", "大儀であった。確かに受け取った。", "まあ、ありがとう。助かりましたわ。", "…すまん。",
      "…ありがとう。",
      "これはかたじけない。確かに頂戴いたした。", "ご丁寧にありがとうございます。",
      "これはご丁寧に、かたじけのうござる。", "わざわざすみません。確かに受け取りました。", "ご足労、痛み入り申す。",
      "まあ、わざわざありがとうございますわ。", "…かたじけない。", "…ありがとうございます。"}},
    {941, oneText, "取次ぎ", noName, {listenerGiven}, {"$様がお受け取りになります。@n少々お待ちください。"}},
    // The stranger on the road.
    {942, oneText, "？？？", noName, {}, {"待て。"}},
    {943, oneText, nullptr, noName, {}, {"？"}},
    {944, oneText, "？？？", noName, {}, {"お前が持っている物を@n置いていってもらおうか。"}},
    {945, byType, nullptr, noName, {},
     {"断る！欲しければ力ずくで来い。", "お断りします。", "断る。欲しくば腕ずくで参れ。", "断る。誰が渡すか。",
      "笑止。渡す謂れはない。", "お断りいたしますわ。", "…断る。", "…渡さない。"}},
    {946, oneText, "？？？", noName, {}, {"ならば死んでもらう。"}},
    // Tea.
    {947, byTypeForm, nullptr, noName, {otherFull},
     {"$とは昔いろいろあったが、@n今は水に流そう。",
      "$とは昔いろいろありましたが、@nもう水に流しましょう。",
      "$とは昔ひと悶着あったが、@nもう昔の話じゃ。",
      "$とは昔揉めたが、@nもう忘れた。",
      "$との確執も、@n今は過ぎし日の事よ。",
      "$とは色々ありましたけれど、@nもう気にしていませんわ。",
      "…$との事は、もう忘れた。",
      "…$とは、もう水に流した。",
      "$とは昔いろいろありましたが、@n今は水に流しております。",
      "$とは昔いろいろございましたが、@nもう水に流しました。",
      "$とはひと悶着ありましたが、@nもう昔の話ですわい。",
      "$とは昔揉めましたが、@nもう忘れました。",
      "$との確執も、@n今は過ぎし日の事にござる。",
      "$とは色々ございましたけれど、@nもう気にしておりませんわ。",
      "…$との事は、もう忘れました。",
      "…$とは、もう水に流しました。"}},
    {948, byTypeForm, nullptr, noName, {},
     {"茶の湯はいいものだ。心が落ち着く。", "茶の湯は心を静めてくれます。@nあなたも嗜みなさい。",
      "茶の湯はええのう。心が落ち着くわい。", "茶の湯はいいな。落ち着く。", "一期一会、@n茶の湯の心こそ肝要なり。",
      "お茶をいただくと心が和みますね。", "…茶はいい。", "…茶は落ち着く。",
      "茶の湯は良いものでござる。@n心が落ち着きまする。", "茶の湯は心を静めてくれるものでございます。",
      "茶の湯は良いものですな。@n心が落ち着きますわい。", "茶の湯はいいですね。落ち着きます。",
      "一期一会、@n茶の湯の心こそ肝要と存ずる。", "お茶をいただくと心が和みますわね。", "…茶は良いものです。",
      "…茶は落ち着きます。"}},
    {949, byTypeForm, nullptr, listenerAddress, {},
     {"、今度わしの屋敷で茶会を開く。@n来てくれ。", "、わたくしの屋敷で茶会を開きます。@nいらっしゃい。",
      "、わしの屋敷で茶会をやるんじゃが、@n来んか。", "、屋敷で茶会を開くんだ。@n来てくれないか。",
      "、拙宅にて茶会を催す。@nご来駕あれ。", "、屋敷でお茶会を開きますの。@n来てくださいね。",
      "、…茶会をやる。来い。", "、…茶会を開く。来てくれるか。",
      "、拙者の屋敷で茶会を開きまする。@nお越しくだされ。", "、わたくしの屋敷で茶会を催します。@nお越しくださいませ。",
      "、わしの屋敷で茶会を開きますでな、@nお越しくだされ。", "、屋敷で茶会を開きます。@n来ていただけますか。",
      "、拙宅にて茶会を催しまする。@nご来駕賜りたく。", "、屋敷でお茶会を開きますの。@nぜひいらしてくださいませ。",
      "、…茶会を開きます。お越しを。", "、…茶会を開きます。来てください。"}},
};

// What a townsman may lack, by word 6 of the message context.
const char* const kTownGoods[] = {"兵糧", "軍馬", "鉄砲"};

// Maps a name slot to a string for the current line and message context. The cases handled here
// return an empty string rather than null for noName, an invalid other person, goods out of range,
// and any value outside the enumerators.
const char* NameOf(const SpokenLine& line, NameSlot slot) {
    switch (slot) {
        case noName: return "";
        case listenerAddress: return line.address;
        case listenerGiven: return ContextGivenName(contextListener);
        case listenerGivenOrNobody:
            // A zero listener entry is taken to mean nobody listens, so the line says "何某" instead
            // of asking ContextGivenName about entry 0.
            return uiState.messageContext[contextListener] == 0 ? "何某" : ContextGivenName(contextListener);
        case listenerFamily: return ContextFamilyName(contextListener);
        case listenerFull: return ContextFullName(contextListener);
        case otherFull: return ContextFullName(contextOtherPerson);
        case otherFamily: return ContextFamilyName(contextOtherPerson);
        case otherWhereabouts: {
            // The whereabouts come from the person's own location, so they name where that person
            // is now.
            const int person = uiState.messageContext[contextOtherPerson];
            // Checked before indexing persons, so a bad id gives an empty name instead of a read
            // outside the array.
            if (!IsValidPersonId(person)) return "";
            return CastleName(persons[person].location);
    }
    // houseName and powerName share the house entry and differ only in which lookup turns it into
    // text.
    case houseName: return ContextHouseName(contextHouse);
    case powerName: return ContextPowerName(contextHouse);
    case castleName: return ContextCastleName(contextCastle);
    case courtTitle: return ContextCourtTitleName(contextItem);
    case skillName: return ContextSkillName(contextSkill);
    case townGoods: {
        const int goods = uiState.messageContext[contextItem];
        // Bounds the item entry to kTownGoods' three entries: 1 gives "軍馬", while a negative value
        // or one of 3 and up gives an empty name.
        return goods >= 0 && goods < static_cast<int>(std::size(kTownGoods)) ? kTownGoods[goods] : "";
    }
    }
    // Reached only by a slot value outside the enumerators the switch lists.
    return "";
}

// Linear scan of the 150 rows. It returns null for a situation with no row, which
// AppendFamilyAndPowerWords treats as nothing to say.
const LineRow* FindRow(int situation) {
    for (const LineRow& row : kRows) {
        if (row.situation == situation) return &row;
    }
    return nullptr;
}

// The text the speaker's type and the form of the line pick; nullptr where
// the row has nothing for him (the special types in a line of eight).
const char* PickCell(const LineRow& row, const SpokenLine& line) {
    // The speaker's speech type, used as the column of the row's cells.
    const int type = line.speechType;
    // The form is computed for every layout but read only by byForm and byTypeForm.
    const bool polite = IsPoliteForm(line.level);
    switch (row.variants) {
        // Always cells[0], whatever the speaker's type or form.
        case oneText: return row.cells[0];
        case byForm: return row.cells[polite ? 1 : 0];
        // A negative type or a type of 8 and up gives null, and the caller then says at most a
        // leading name.
        case byType: return type >= 0 && type < 8 ? row.cells[type] : nullptr;
        // The polite half starts at cell 8: a plain type 6 reads cells[6], a polite type 6 reads
        // cells[14].
        case byTypeForm: return type >= 0 && type < 8 ? row.cells[(polite ? 8 : 0) + type] : nullptr;
        // Types 0 to 10 are allowed here because these rows have eleven cells.
        case byAnyType: return type >= 0 && type < 11 ? row.cells[type] : nullptr;
    }
    // Reached only by a variants value outside the enumerators, which gives no text.
    return nullptr;
}

// Appends the text, putting the row's names, in order, where it marks them.
void AppendWithNames(SpokenLine& line, const LineRow& row, const char* text) {
    // Each run of text between marks is copied here so it can be passed on as a string of its own;
    // the buffer's size bounds the longest run kept.
    char piece[kTextLineSize];
    const char* p = text;
    // name counts the marks passed so far and indexes row.names. For 837's plain type 0 text,
    // "$という者が@n$の城下におるそうだ。", the runs are "", "という者が@n" and "の城下におるそうだ。", with the other person's
    // full name and his castle between them.
    for (int name = 0;; ++name) {
        const char* mark = std::strchr(p, kNameMark);
        // Run length up to the next mark, or to the end of the text when no mark is left.
        const size_t length = mark != nullptr ? static_cast<size_t>(mark - p) : std::strlen(p);
        // A run longer than the buffer is cut to its size minus one byte for the terminator; the
        // rest of that run up to the mark is not appended.
        const size_t kept = length < sizeof piece - 1 ? length : sizeof piece - 1;
        std::memcpy(piece, p, kept);
        piece[kept] = '\0';
        // The run is appended even when it is empty, as at the start of a text that opens with
        // '$'.
        AppendSpokenText(line, piece);
        // No mark left: the last run has just been appended.
        if (mark == nullptr) return;
        // A fourth or later mark gets no name, and the guard keeps the index inside names.
        if (name < kMaxNames) AppendSpokenName(line, NameOf(line, row.names[name]));
        // The mark is a single byte, so the next run begins right after it.
        p = mark + 1;
    }
}

}  // namespace

// Example for row 830 and a plain speaker of type 0: there is no head, the lead puts the
// listener's address first, then the cell "、$の守り、わしに任せてはくれぬか。" follows with the castle name at its
// mark.
void AppendFamilyAndPowerWords(SpokenLine& line, int situation) {
    const LineRow* row = FindRow(situation);
    if (row == nullptr) return;
    // The head is started before any words so that the whole line appears under it.
    if (row->head != nullptr) StartFigureLine(line, row->head);
    // The lead is said before PickCell runs, so it is said even when the row has no text for this
    // speaker's type; row 820 with a type of 8 or more says the address alone.
    if (row->lead != noName) AppendSpokenName(line, NameOf(line, row->lead));
    // In these rows, oneText and byForm always find a listed cell, so a null cell comes only from
    // byType, byTypeForm or byAnyType and an unlisted type.
    const char* cell = PickCell(*row, line);
    // Example for the branch below: row 899 with a speaker of type 9 has no lead and no cell, so
    // only the house name from the context is said.
    if (cell != nullptr) {
        AppendWithNames(line, *row, cell);
    } else if (row->lead == noName && row->names[0] != noName) {
        // The special types have no words of their own in a line of eight:
        // they say its opening only. Without a lead, that is the first name
        // the words name, which every type says before the rest.
        AppendSpokenName(line, NameOf(line, row->names[0]));
    }
}
