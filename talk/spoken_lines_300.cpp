/*
 * Builds the words of situations 300..399 from one table of rows. AppendPersonalWords picks the
 * first row that matches the situation and the speaker's level of politeness. If the row names a
 * figure, it restarts the line under that figure's role word. It then appends the opening name,
 * and after it the speaker's words with the inner name between their two pieces. Each row has one
 * column per speech type or per sex, plus shared words for a speech type whose column is empty.
 * Names come from the message context kept in uiState.
 */
#include "shell/ui_state.h"
#include "talk/spoken_lines.h"
#include "world/person.h"

// Requests to one's lord, kin and marriage, the tea party, the shouts of
// personal combat, the dojo, the tavern and its jobs, and the council of the
// ambush event.

namespace {

// A name a line takes from the message context.
enum Insert : int {
    // Appends nothing, so a row that needs no name uses this value for both its opening and its
    // inner slot.
    noName,
    // Comes from line.address, which the caller fills, and is not looked up in the context here.
    listenerAddress,   // how the speaker calls the listener
    // Built on each call from the speaker id and the context's other-person word, so two speakers
    // can name the same person differently.
    otherAddress,      // how the speaker calls the person the line is about
    // Read through the context's listener word; an id outside its table gives "", and that part of
    // the line drops out.
    listenerFullName,  // the person of the listener word, by full name
    // The same listener word as listenerFullName, read through ContextGivenName.
    listenerGivenName, // the same person, by given name
    // Read from the other-person word, not from the listener word.
    otherFullName,     // the person the line is about, by full name
    // Read from the context's house word.
    houseName,
    // Read from the context's castle word.
    castleName,
    // Read from the context's item word.
    itemName,
};

// A row with eitherForm matches any level. Otherwise IsPoliteForm of the line's level picks the
// polite row, and every other level picks the plain row.
enum Form : int { eitherForm, plainForm, politeForm };

// byType: a column per speech type. bySex: column 0 is a man's words,
// column 1 a woman's, whatever their speech type.
enum Variants : int { byType, bySex };

// Rows that list fewer columns leave the rest null. WordsOf reads a null first piece as a type
// with no words of its own, so most rows here fill only columns 0..7.
const int kTypeColumns = 11;  // rough .. merchant

// One line. Its words come in two pieces with the inner name between them;
// the opening name comes before them and is said by every type, also by one
// without words of his own. A type whose column is empty says the shared
// words, and where there are none only the opening.
struct LineRow {
    // Not unique: a situation with two forms has a plain row and a polite row under the same
    // number.
    SpeechSituation situation;
    Form form;
    Variants variants;
    // When set, AppendPersonalWords calls StartFigureLine before anything else, so the opening
    // name follows the role word and not the speaker's head.
    const char* figure;  // the role word of a nameless speaker, else nullptr
    // Appended before the words, even when the speaker turns out to have none.
    Insert opening;
    // Appended after the first piece of the words, even when the second piece is null. A row like
    // 353 thus reads castle, first piece, item, second piece.
    Insert inner;
    // shared[1] is the piece after the inner name. An empty {} leaves both null, so a type with an
    // empty column says nothing past the opening.
    const char* shared[2];
    // words[c][0] null marks column c as empty. A one-piece entry leaves words[c][1] null, and
    // only the first piece is appended.
    const char* words[kTypeColumns][2];
};

// The special fighters shout the same whatever art they use.
const char kOutlawShout[] = "おらおらおらーっ！";
const char kVillainShout[] = "己の無力さを知るがいいッ！";
const char kMerchantShout[] = "とりゃあああっ！";

// Expands to three column initialisers, so the outlaw, villain and merchant shouts land in columns
// 8, 9 and 10 in that order. It must follow exactly eight columns.
#define SPECIAL_SHOUTS {kOutlawShout}, {kVillainShout}, {kMerchantShout}
// Every column from 0 to 7 and the shared words all say the art's name, so a speaker with
// speechType -1 also says it. Columns 8..10 shout instead of naming the art.
#define SECRET_ART(situation, name) \
    {situation, eitherForm, byType, nullptr, noName, noName, {name}, \
     {{name}, {name}, {name}, {name}, {name}, {name}, {name}, {name}, SPECIAL_SHOUTS}}

// FindLine returns the first row that matches. Among rows with the same situation, the order of a
// plain and a polite row does not matter, because each matches only its own form. An eitherForm
// row, however, would hide any later row of its situation.
const LineRow kLines[] = {
    // The masterless player looks back when the realm is one.
    {300, eitherForm, bySex, nullptr, noName, noName, {},
     {{"だが長年続いた戦の日々が終わったのだ。@n農民は戦火に田を焼かれる心配も無く、@n商人は安全に商売に励む事が出来るであろう。"},
      {"長かった戦の世もようやく終わりました。@n民は戦火に怯えることなく田を耕し、@n商人は安心して商いに励めることでしょう。"}}},
    {301, eitherForm, bySex, nullptr, noName, noName, {},
     {{"さて、これからは何をして生きていこうか。@n田を耕すもよし、商いを始めるもよし、@n学問に打ち込むのもまた一興であろう。"},
      {"さて、これからどう生きていきましょう。@n田畑を耕すのも、商いを営むのも、@n学問を修めるのもよいかもしれません。"}}},
    {302, eitherForm, bySex, nullptr, noName, noName, {},
     {{"天下は定まったが、わしの夢は終わらぬ。@nこの身の才ひとつで、@n夢はまだまだ大きくなるのだ。"},
      {"天下は定まりましたが、わたしの夢は終わりません。@nこの身の才ひとつで、@n夢はまだ大きく育てられるはずです。"}}},

    // A subordinate asks leave to send an envoy.
    {303, plainForm, byType, nullptr, listenerAddress, houseName, {},
     {{"、", "へ使者を送りたいのだが、よいか？"},
      {"、", "へ使者を遣わしたいのですが、よろしいですか？"},
      {"、", "へ使者を出したいのじゃが、どうじゃろう？"},
      {"、", "へ使者を送りたいのだが、構わないな？"},
      {"、", "へ使者を遣わす儀、許されたい。"},
      {"、", "へ使いを出したいのですけれど、よいかしら？"},
      {"…", "へ使者を出したい。"},
      {"…", "へ使いを出す。いいか？"}}},
    {303, politeForm, byType, nullptr, listenerAddress, houseName, {},
     {{"、", "へ使者を送りたく存じます。@nお許し願えますか？"},
      {"、", "へ使者を遣わしたく存じます。@nお許しいただけますでしょうか？"},
      {"、", "へ使者を出しとうござる。@nお許し下さらぬか？"},
      {"、", "へ使者を送りたいと思います。@nお許しを。"},
      {"、", "へ使者を遣わしたく、@n伏してお願い申し上げまする。"},
      {"、", "へ使いを出したく思います。@nお許しいただけませんか？"},
      {"…", "へ使者を出したく。お許しを。"},
      {"…", "へ使者を。お許しを。"}}},

    // The lord grants a request.
    {304, plainForm, byType, nullptr, noName, noName, {},
     {{"わかった、許そう。"},
      {"よろしいでしょう。許します。"},
      {"うむ、よかろう。許すぞ。"},
      {"いいだろう、許すぞ。"},
      {"委細承知した。許可いたそう。"},
      {"ええ、よろしいですわ。"},
      {"…よかろう。"},
      {"…いいだろう。"}}},
    {304, politeForm, byType, nullptr, noName, noName, {},
     {{"承知しました。そのようにいたしましょう。"},
      {"承知いたしました。そのようにいたします。"},
      {"承知いたしましたぞ。そのようにいたしましょうぞ。"},
      {"わかりました。そのようにします。"},
      {"委細承知つかまつった。仰せのままに。"},
      {"ええ、わかりましたわ。そういたしましょう。"},
      {"…承知しました。"},
      {"…わかりました。"}}},

    // A retainer would rather stay with his master.
    {305, plainForm, byType, nullptr, noName, noName, {},
     {{"わしはお主の元で働きたいのだ。@nその話は断らせてもらうぞ。"},
      {"わたくしはあなたの元で働きたいのです。@nそのお話はお断りいたします。"},
      {"わしはお主の元で働きたいのじゃ。@nその話は勘弁してくれぬか。"},
      {"わたしはお前の元で働きたいんだ。@nその話は断るぞ。"},
      {"それがしは貴殿の元にて働きたく存ずる。@nその儀は平にご容赦を。"},
      {"わたしはあなたの元で働きたいのです。@nそのお話はなかったことにしてくださいね。"},
      {"…ここで働きたい。断る。"},
      {"…ここがいい。断る。"}}},
    {305, politeForm, byType, nullptr, noName, noName, {},
     {{"拙者は殿の元で働きたく思います。@nその儀はどうかご容赦下され。"},
      {"わたくしは殿のお側でお仕えしとうございます。@nそのお話はどうかご容赦下さいませ。"},
      {"わしは殿の元で働きとうござる。@nその儀ばかりはご勘弁願いたい。"},
      {"わたしは殿の元で働きたいと思います。@nその話はどうかご容赦を。"},
      {"それがし、殿の御許にて忠勤を励みたく存じまする。@nその儀は平にご容赦下されませ。"},
      {"わたしは殿のお側でお仕えしたいのです。@nそのお話はどうかお許しくださいね。"},
      {"…殿の元で働きたく。ご容赦を。"},
      {"…殿のお側に。ご容赦を。"}}},

    // A subordinate asks to borrow a man as yoriki.
    {306, plainForm, byType, nullptr, listenerAddress, otherAddress, {},
     {{"、", "を与力として借りたいのだが、よいか？"},
      {"、", "を与力としてお借りしたいのですが。"},
      {"、", "を与力に借りたいのじゃが、どうじゃ？"},
      {"、", "を与力に借りたい。いいな？"},
      {"、", "を与力として拝借いたしたい。"},
      {"、", "を与力にお借りしたいのですけれど、よろしいかしら？"},
      {"…", "を与力に借りたい。"},
      {"…", "を与力に。いいか？"}}},
    {306, politeForm, byType, nullptr, listenerAddress, otherAddress, {},
     {{"、", "を与力としてお借りしたく存じます。"},
      {"、", "を与力としてお貸しいただけませんでしょうか。"},
      {"、", "を与力にお借りしとうござる。@nいかがでござろう。"},
      {"、", "を与力に借りたいと思います。@nお願いします。"},
      {"、", "を与力として拝借いたしたく、@n伏してお願い申し上げまする。"},
      {"、", "を与力にお借りできませんか？"},
      {"…", "を与力にお借りしたく。"},
      {"…", "を与力に。お願いします。"}}},

    // A corps commander asks for a castle for his corps.
    {307, plainForm, byType, nullptr, listenerAddress, castleName, {},
     {{"、我が軍団に", "を任せてはくれぬか？"},
      {"、わたくしの軍団に", "をお任せいただけませんか？"},
      {"、わしの軍団に", "を預けてはくれんかのう？"},
      {"、わたしの軍団に", "を任せてくれないか？"},
      {"、我が軍団に", "を賜りたい。"},
      {"、わたしの軍団に", "を任せていただけないかしら？"},
      {"…", "を軍団に。"},
      {"…", "が欲しい。"}}},
    {307, politeForm, byType, nullptr, listenerAddress, castleName, {},
     {{"、我が軍団に", "をお任せ願えませぬか？"},
      {"、わたくしの軍団に", "をお任せ下さいませ。"},
      {"、わしの軍団に", "をお預け下さらぬか？"},
      {"、わたしの軍団に", "をお任せ下さい。"},
      {"、我が軍団に", "を賜りたく、@n伏してお願い申し上げまする。"},
      {"、わたしの軍団に", "をお任せいただけませんか？"},
      {"…", "を軍団にお任せ願いたく。"},
      {"…", "を、お任せ下さい。"}}},

    // A castle lord asks to move his residence.
    {308, plainForm, byType, nullptr, listenerAddress, castleName, {},
     {{"、わしの居城を", "へ移したいのだが、どうだ？"},
      {"、わたくしの居城を", "へ移したいのですが。"},
      {"、わしの居城を", "へ移したいのじゃが、よいかのう？"},
      {"、わたしの居城を", "へ移したい。いいな？"},
      {"、それがしの居城を", "へ移す儀、許されたい。"},
      {"、わたしの居城を", "へ移したいのですけれど。"},
      {"…居城を", "へ移したい。"},
      {"…", "へ移りたい。"}}},
    {308, politeForm, byType, nullptr, listenerAddress, castleName, {},
     {{"、拙者の居城を", "へ移したく存じます。"},
      {"、わたくしの居城を", "へ移すこと、@nお許しいただけますでしょうか？"},
      {"、わしの居城を", "へ移しとうござる。@nお許し下され。"},
      {"、わたしの居城を", "へ移したいと思います。@nお許しを。"},
      {"、それがしの居城を", "へ移したく、@n伏してお願い申し上げまする。"},
      {"、わたしの居城を", "へ移したく思います。@nよろしいでしょうか？"},
      {"…居城を", "へ移したく。"},
      {"…", "へ移りたく。"}}},

    // The husband welcomes his bride; she answers.
    {309, eitherForm, byType, nullptr, noName, noName, {},
     {{"そなたのような者を嫁に迎えられて、わしは幸せに思うぞ。"},
      {},
      {"そなたのような良き嫁を迎えられて、@nわしは果報者じゃ。"},
      {},
      {"そなたを室に迎えしこと、@nそれがしにとって望外の喜びでござる。"},
      {},
      {"…よく来てくれた。大事にする。"},
      {}}},
    {310, eitherForm, byType, nullptr, noName, noName, {},
     {{},
      {"至らぬわたしですが、末永くお側に置いて下さいませ。"},
      {},
      {"至らぬ嫁だが、よろしく頼むぞ。"},
      {},
      {"ふつつか者ですが、末永くよろしくお願いしますね。"},
      {},
      {"…よろしく。末永く。"}}},

    // The player asks a family's head to let him adopt one of them.
    {311, plainForm, byType, nullptr, listenerAddress, otherAddress, {},
     {{"、", "をわしの養子にもらいたいのだが。"},
      {"、", "をわたくしの養子に迎えたいのです。"},
      {"、", "をわしの養子にくれんかのう？"},
      {"、", "をわたしの養子にもらいたいんだが。"},
      {"、", "をそれがしの養子に申し受けたい。"},
      {"、", "をわたしの養子に迎えたいのですけれど。"},
      {"…", "を養子にもらいたい。"},
      {"…", "を養子に。"}}},
    {311, politeForm, byType, nullptr, listenerAddress, otherAddress, {},
     {{"、", "を拙者の養子に頂きたく存じます。"},
      {"、", "をわたくしの養子に迎えとうございます。"},
      {"、", "をわしの養子に頂けませぬかのう。"},
      {"、", "をわたしの養子に頂きたいと思います。"},
      {"、", "をそれがしの養子に賜りたく、@n伏してお願い申し上げまする。"},
      {"、", "をわたしの養子に迎えさせていただけませんか？"},
      {"…", "を養子に頂きたく。"},
      {"…", "を養子に。お願いします。"}}},

    // The parent consents to the adoption.
    {312, plainForm, byType, nullptr, noName, noName, {},
     {{"よかろう、倅をよろしく頼むぞ。"},
      {"わかりました。あの子をよろしくお願いします。"},
      {"よかろう、可愛がってやってくれい。"},
      {"いいだろう。大事にしてやってくれ。"},
      {"承知いたした。よしなに頼み申す。"},
      {"ええ、あの子をよろしくお願いしますね。"},
      {"…いいだろう。頼む。"},
      {"…わかった。頼む。"}}},
    {312, politeForm, byType, nullptr, noName, noName, {},
     {{"ありがたきお話、謹んでお受けいたします。"},
      {"ありがたいお話です。あの子をよろしくお願いいたします。"},
      {"ありがたいお話じゃ。よろしくお頼み申しますぞ。"},
      {"ありがたい話です。よろしくお願いします。"},
      {"身に余るお話、謹んでお受けつかまつる。"},
      {"ありがたいお話ですね。どうかよろしくお願いします。"},
      {"…謹んでお受けします。"},
      {"…喜んで。"}}},

    // The player asks a family's head for the hand of one of them.
    {313, plainForm, byType, nullptr, listenerAddress, otherAddress, {},
     {{"、", "をわしの嫁にもらいたいのだが。"},
      {"、", "をわたくしの夫に迎えたいのです。"},
      {"、", "をわしの嫁にくれんかのう？"},
      {"、", "をわたしの夫にもらいたいんだが。"},
      {"、", "をそれがしの室に申し受けたい。"},
      {"、", "をわたしの夫に迎えたいのですけれど。"},
      {"…", "を嫁にもらいたい。"},
      {"…", "を夫に。"}}},
    {313, politeForm, byType, nullptr, listenerAddress, otherAddress, {},
     {{"、", "を拙者の妻に頂きたく存じます。"},
      {"、", "をわたくしの夫に迎えとうございます。"},
      {"、", "をわしの嫁に頂けませぬかのう。"},
      {"、", "をわたしの夫に頂きたいと思います。"},
      {"、", "をそれがしの室に賜りたく、@n伏してお願い申し上げまする。"},
      {"、", "をわたしの夫に迎えさせていただけませんか？"},
      {"…", "を妻に頂きたく。"},
      {"…", "を夫に。お願いします。"}}},

    // The family's head gives his consent to the match.
    {314, plainForm, byType, nullptr, noName, noName, {},
     {{"よかろう、幸せにしてやってくれ。"},
      {"わかりました。幸せにしてあげて下さい。"},
      {"よかろう、末永く仲良くな。"},
      {"いいだろう。幸せにしてやれよ。"},
      {"承知いたした。良き縁でござる。"},
      {"ええ、きっと良いご縁になりますわ。"},
      {"…いいだろう。"},
      {"…いいよ。"}}},
    {314, politeForm, byType, nullptr, noName, noName, {},
     {{"ありがたきお話、喜んでお受けいたします。"},
      {"もったいないお話です。喜んでお受けいたします。"},
      {"ありがたいお話じゃ。喜んでお受けしますぞ。"},
      {"ありがたい話です。喜んでお受けします。"},
      {"身に余る良縁、謹んでお受けつかまつる。"},
      {"まあ、嬉しいお話ですね。喜んでお受けします。"},
      {"…喜んでお受けします。"},
      {"…喜んで。"}}},

    // The couple at their wedding.
    {315, eitherForm, byType, nullptr, noName, noName, {},
     {{"我らは今日より夫婦だ。@n喜びも苦しみも共に分かち合おうぞ。"},
      {"今日からわたくしたちは夫婦です。@n喜びも苦しみも共に分かち合いましょう。"},
      {"今日からわしらは夫婦じゃ。@n何があろうと共に歩んでいこうぞ。"},
      {"今日からわたしたちは夫婦だな。@nどんな時も一緒だぞ。"},
      {"今日より我ら夫婦となる。@n偕老同穴、共に歩まん。"},
      {"今日からわたしたちは夫婦ですね。@nずっと一緒にいましょうね。"},
      {"…今日から夫婦だ。共に生きよう。"},
      {"…今日から夫婦。ずっと一緒。"}}},
    {316, eitherForm, byType, nullptr, noName, noName, {},
     {{"おう、末永くよろしく頼むぞ。"},
      {"はい。末永くよろしくお願いいたします。"},
      {"うむ、末永くよろしくのう。"},
      {"ああ、末永くよろしく頼むぞ。"},
      {"然り。末永く相携えて参ろう。"},
      {"はい。末永くよろしくお願いしますね。"},
      {"…ああ。末永く。"},
      {"…うん。末永く。"}}},

    // The gatekeeper turns a visitor away, naming his master.
    {317, eitherForm, byType, "取次ぎ", listenerGivenName, noName,
     {"様はお会いにならぬとの仰せです。@nどうかお引き取り下さい。"}, {}},

    // A retainer proposes to march on a castle; the lord agrees.
    {318, plainForm, byType, nullptr, listenerAddress, castleName, {},
     {{"、今こそ", "を攻め落とす好機だぞ！"},
      {"、今こそ", "を攻めるべきです。"},
      {"、そろそろ", "を攻めてはどうじゃ？"},
      {"、今こそ", "を攻める時だな。"},
      {"、", "を攻むべし。@n機を逸すべからず、でござる。"},
      {"、そろそろ", "を攻めてはいかがかしら？"},
      {"…", "を攻めるべきだ。"},
      {"…", "を攻めよう。"}}},
    {318, politeForm, byType, nullptr, listenerAddress, castleName, {},
     {{"、今こそ", "を攻め落とす好機と存じます！"},
      {"、今こそ", "を攻めるべきと存じます。"},
      {"、そろそろ", "を攻めてはいかがでござろう？"},
      {"、今こそ", "を攻める時かと思います。"},
      {"、", "を攻めるべき時と心得まする。@n機を逸してはなりませぬ。"},
      {"、そろそろ", "を攻めてはいかがでしょうか？"},
      {"…", "を攻めるべきかと。"},
      {"…", "を攻めるべきです。"}}},
    {319, plainForm, byType, nullptr, noName, noName, {},
     {{"よし、出陣だ！"},
      {"よいでしょう。出陣します。"},
      {"よかろう、出陣じゃ！"},
      {"よし、出陣するぞ！"},
      {"善きかな。いざ出陣いたそう。"},
      {"わかりましたわ。出陣しましょう。"},
      {"…出るぞ。"},
      {"…出陣。"}}},
    {319, politeForm, byType, nullptr, noName, noName, {},
     {{"承知しました。出陣いたしましょう！"},
      {"承知いたしました。出陣いたします。"},
      {"承知いたしましたぞ。出陣じゃ！"},
      {"わかりました。出陣します！"},
      {"委細承知。いざ出陣つかまつる。"},
      {"わかりました。出陣いたしましょう。"},
      {"…承知。出陣します。"},
      {"…わかりました。出ます。"}}},

    // A young person comes of age before the parent.
    {320, eitherForm, byType, nullptr, listenerAddress, noName, {},
     {{"の子として恥じない働きをして見せます。"},
      {"、わたくしもこれで一人前です。@nこれからはお役に立ってみせます。"},
      {"、わしも今日から大人じゃ。@n家名に恥じぬ働きをいたしますぞ。"},
      {"、わたしもこれで一人前だ。@n見ていてくれ。"},
      {"、それがし今日より元服いたしました。@n家名を汚さぬよう精進いたしまする。"},
      {"、わたしも大人になりました。@nこれからもよろしくお願いしますね。"},
      {"…。これからは、自分の力で生きていく。"},
      {"…。見ていて下さい。"}}},

    // The tea party: the host serves, the guest praises.
    {321, plainForm, byType, nullptr, noName, noName, {},
     {{"粗茶であるが…。"},
      {"粗茶ですが、どうぞ。"},
      {"粗茶じゃが、まあ一服どうじゃ。"},
      {"粗茶だが、飲んでくれ。"},
      {"一期一会の一服、どうぞお召し上がりあれ。"},
      {"粗茶ですけれど、どうぞ召し上がってくださいね。"},
      {"…一服。"},
      {"…どうぞ。"}}},
    {321, politeForm, byType, nullptr, noName, noName, {},
     {{"粗茶でございますが…。"},
      {"粗茶でございますが、どうぞお召し上がり下さいませ。"},
      {"粗茶でござるが、一服いかがでござろう。"},
      {"粗茶ですが、どうぞ。"},
      {"一期一会の一服、お召し上がり下さりませ。"},
      {"粗茶ですが、どうぞ召し上がって下さい。"},
      {"…粗茶ですが。"},
      {"…どうぞ、お召し上がりを。"}}},
    {322, plainForm, byType, nullptr, noName, noName, {},
     {{"うむ、結構な味だ。"},
      {"まあ、結構なお点前ですこと。"},
      {"ほう、よい味じゃのう。心が落ち着くわい。"},
      {"うん、旨いな。いい腕だ。"},
      {"和敬清寂、まさに茶の道の極みなり。"},
      {"美味しいですね。心が和みますわ。"},
      {"…旨い。"},
      {"…美味しい。"}}},
    {322, politeForm, byType, nullptr, noName, noName, {},
     {{"結構なお点前でございます。"},
      {"まことに結構なお点前でございます。"},
      {"結構なお点前でござった。@n心が洗われるようでござる。"},
      {"結構なお点前です。旨いです。"},
      {"和敬清寂、まことに結構なお点前にございまする。"},
      {"結構なお点前ですね。心が和みました。"},
      {"…結構なお点前で。"},
      {"…結構なお点前です。"}}},

    // Personal combat: a fighter's shout, the names of the secret arts,
    // and the cry of one who is knocked out.
    {323, eitherForm, byType, nullptr, noName, noName, {},
     {{"見よや！わが剣技のほどを！"},
      {"わたくしの技、受けてごらんなさい！"},
      {"わしの技、とくと見るがよいわ！"},
      {"この技、見切れるか！"},
      {"いざ、我が秘技を披露いたさん！"},
      {"わたしの技、見せてあげますわ！"},
      {"…見せてやる。"},
      {"…見切れるか。"},
      SPECIAL_SHOUTS}},
    SECRET_ART(324, "奥義！風刃！"),
    SECRET_ART(325, "奥義！無刀取り！"),
    SECRET_ART(326, "奥義…夢想剣…！"),
    SECRET_ART(327, "奥義…無形の位…！"),
    SECRET_ART(328, "奥義！一の太刀！"),
    SECRET_ART(329, "奥義！手裏剣乱舞！"),
    SECRET_ART(330, "奥義！火炎演舞！"),
    SECRET_ART(331, "奥義！銃砲乱射！"),
    SECRET_ART(332, "奥義！碁盤斬り！チェストォーッ！！"),
    SECRET_ART(333, "奥義！二刀十字斬！"),
    SECRET_ART(334, "奥義！燕返し！"),
    SECRET_ART(335, "奥義！飛燕剣！"),
    {336, eitherForm, byType, nullptr, noName, noName, {},
     {{"ぐ…！"},
      {"あっ…！"},
      {"ぬうっ…不覚じゃ…！"},
      {"くっ…！"},
      {"む、無念…！"},
      {"きゃあっ…！"},
      {"…ぐっ。"},
      {"…っ。"},
      {"ぐはあっ！"},
      {"ば、馬鹿な…この私が…！"},
      {"ひいっ、ご勘弁を…！"}}},

    // The dojo: the master greets, the visitor trains or is taught.
    {337, eitherForm, byType, "道場主", noName, noName, {"当道場にようこそ。@n何かご用向きでござるか？"}, {}},
    {338, eitherForm, byType, "道場主", noName, noName, {"では、始めるとしよう。いざ！"}, {}},
    {339, eitherForm, byType, "道場主", listenerFullName, noName, {"殿ではござらぬか！@n当道場にようこそお越し下された。"}, {}},
    {340, eitherForm, byType, nullptr, noName, noName, {},
     {{"門弟衆に稽古をつけてやろうか？"},
      {"門弟の方々に稽古をつけて差し上げましょうか？"},
      {"どれ、門弟どもに稽古をつけてやろうかのう。"},
      {"門弟たちに稽古をつけてやろうか？"},
      {"それがし、門弟諸氏に一手ご指南いたそう。"},
      {"門弟の皆さんに、稽古をつけてあげましょうか？"},
      {"…稽古をつけてやろう。"},
      {"…稽古、つけようか？"}}},
    {341, eitherForm, byType, "道場主", noName, noName, {"それはかたじけない。@n門弟どもにもよい修行となりましょう。"}, {}},
    {342, eitherForm, byType, "道場主", noName, noName, {"なんと、お殿様御自らとは！@n門弟どもにとって末代までの誉れにござる。"}, {}},
    {343, eitherForm, byType, "道場主", noName, noName, {"おかげで門弟どもも良い修行になり申した。@nこれは些少ながら謝礼にござる。"}, {}},
    {344, eitherForm, byType, nullptr, noName, noName, {},
     {{"うむ、ありがたく頂戴しよう。"},
      {"ありがとうございます。頂戴いたします。"},
      {"おお、すまんのう。ありがたく頂くぞ。"},
      {"ありがたくもらっておくぞ。"},
      {"かたじけない。ありがたく頂戴つかまつる。"},
      {"まあ、ありがとうございます。いただきますね。"},
      {"…かたじけない。"},
      {"…ありがとう。"}}},
    {345, eitherForm, byType, "道場主", noName, noName, {"では、木刀を取られよ。"}, {}},
    {346, eitherForm, byType, nullptr, noName, noName, {},
     {{"剣の手ほどきを願いたいのだが。"},
      {"剣術のご指南をお願いいたします。"},
      {"わしに剣の手ほどきをしてくれんかのう。"},
      {"剣の稽古をつけてもらいたいんだが。"},
      {"一手ご指南仕りたく、参上いたした。"},
      {"剣のご指南をお願いできますか？"},
      {"…手ほどきを頼む。"},
      {"…稽古、お願い。"}}},
    {347, eitherForm, byType, "道場主", noName, noName, {"ま、参った！@nそれがしの負けでござる。"}, {}},
    {348, eitherForm, byType, "道場主", noName, noName, {"筋がよろしいな。@n精進なされば、いずれ一角の使い手になられましょう。"}, {}},

    // The tavern: the keeper, the talk of the customers, the jobs.
    {349, eitherForm, byType, "店主", noName, noName, {"いらっしゃい。"}, {}},
    {350, eitherForm, byType, nullptr, noName, noName, {},
     {{"酒と、何か肴をくれ。"},
      {"お酒と、何か肴をお願いします。"},
      {"酒じゃ。肴も頼むぞ。"},
      {"酒をくれ。肴もな。"},
      {"亭主、酒と肴を所望いたす。"},
      {"お酒と、何か肴をいただけますか？"},
      {"…酒。"},
      {"…お酒を。"}}},
    {351, eitherForm, byType, "店主", noName, noName, {"へい、しばしお待ちを。"}, {}},
    {352, eitherForm, byType, nullptr, noName, noName, {},
     {{"ふう…旨い。"},
      {"美味しいお酒ですこと。"},
      {"くうっ、五臓六腑に染み渡るのう。"},
      {"うん、旨い酒だな。"},
      {"酒は百薬の長、とはよく言ったものよ。"},
      {"ふう…美味しいですね。"},
      {"…旨い。"},
      {"…美味しい。"}}},
    {353, eitherForm, byType, "客", castleName, itemName, {"の城下で、", "が売りに出されているって噂だ。"}, {}},
    {354, eitherForm, byType, "客", castleName, noName, {"に、この間行ってきたんだがね。"}, {}},
    {355, eitherForm, byType, "客", castleName, listenerFullName, {"の城下で、", "という浪人に会ったよ。@n仕官の口を探しているらしい。"}, {}},
    {356, eitherForm, byType, "客", castleName, noName, {"では米が安く買えるらしいよ。"}, {}},
    {357, eitherForm, byType, "客", castleName, noName, {"では米が高く売れるそうだ。"}, {}},
    {358, eitherForm, byType, "客", castleName, noName, {"では馬が安く手に入るってさ。"}, {}},
    {359, eitherForm, byType, "客", castleName, noName, {"では馬が高く売れるそうだぜ。"}, {}},
    {360, eitherForm, byType, "客", castleName, noName, {"では鉄砲が安く買えるらしい。"}, {}},
    {361, eitherForm, byType, "客", castleName, noName, {"では鉄砲が高く売れるって話だ。"}, {}},
    {362, eitherForm, byType, "客", noName, noName, {"ういっく…。@nちくしょう、世の中面白くねえや…。"}, {}},
    {363, eitherForm, byType, "店主", noName, noName, {"今はこんな仕事がありますぜ。"}, {}},
    {364, eitherForm, byType, "店主", otherFullName, noName, {"って野盗が村を荒らしてやがるんでさ。@n退治してくれりゃ、礼ははずむそうですぜ。"}, {}},
    {365, eitherForm, byType, "村人", noName, noName, {"今夜、野盗どもが村を襲いに来るんです…。"}, {}},
    {366, eitherForm, byType, nullptr, noName, noName, {},
     {{"わかった。拙者に任せておけ。"},
      {"わかりました。わたくしにお任せなさい。"},
      {"よかろう、わしに任せておくのじゃ。"},
      {"わかった。わたしに任せておけ。"},
      {"承知した。義を見てせざるは勇無きなり、でござる。"},
      {"わかりました。わたしに任せてくださいね。"},
      {"…任せろ。"},
      {"…任せて。"}}},
    {367, eitherForm, byType, "村人", noName, noName, {"来ました！野盗どもです！"}, {}},
    {368, eitherForm, byType, nullptr, noName, noName, {},
     {{"野盗ども！わしが相手だ、かかって来い！"},
      {"悪党ども、おとなしく観念なさい！"},
      {"悪党どもめ、わしが成敗してくれるわ！"},
      {"悪党ども、覚悟しろ！"},
      {"天に代わって成敗いたす。覚悟召されよ！"},
      {"悪さはもうおしまいですよ。覚悟してくださいね！"},
      {"…覚悟しろ。"},
      {"…覚悟。"}}},
    // A bandit wails when beaten; a villain only sneers.
    {369, eitherForm, byType, nullptr, noName, noName, {"ひえええ…。"},
     {{}, {}, {}, {}, {}, {}, {}, {}, {},
      {"ふん、今日のところは見逃してやろう…。"}}},
    {370, eitherForm, byType, "村人", noName, noName, {"ありがとうございました！@nこれで村も安心です。"}, {}},
    {371, eitherForm, byType, "店主", itemName, noName, {"を探してる客がいるんでさ。@n見つけてくれりゃ、礼ははずみますぜ。"}, {}},
    {372, eitherForm, byType, "店主", itemName, noName, {"、確かに受け取りやした。@nこれはお約束の礼金でさ。"}, {}},
    {373, eitherForm, byType, "店主", castleName, noName, {"まで、護衛をしてほしいってお客がいるんでさ。"}, {}},

    // The escort: the client, the robbers and the player.
    {374, plainForm, byType, nullptr, castleName, noName, {},
     {{"まで、護衛を頼みたい。"},
      {"まで、護衛をお願いします。"},
      {"まで、護衛を頼めんかのう。"},
      {"まで、護衛を頼む。"},
      {"まで、護衛を願いたい。"},
      {"まで、護衛をお願いできますか？"},
      {"まで…護衛を頼む。"},
      {"まで…護衛を。"},
      {"まで護衛しな。しくじるんじゃねえぞ。"},
      {"まで送り届けよ。@nくれぐれも粗相のないようにな。"},
      {"まで、護衛をお願いしまっせ。@n大事な荷がありますさかい。"}}},
    {374, politeForm, byType, nullptr, castleName, noName, {},
     {{"まで、護衛をお願いいたしたい。"},
      {"まで、護衛をお願いいたします。"},
      {"まで、護衛をお頼み申したい。"},
      {"まで、護衛をお願いします。"},
      {"まで、護衛のほどよろしくお頼み申す。"},
      {"まで、護衛をお願いしてもよろしいでしょうか？"},
      {"まで…護衛をお願いしたく。"},
      {"まで…護衛をお願いします。"},
      {"まで、護衛をお頼みしやす。"},
      {"まで、護衛をお願いいたしましょうかな。"},
      {"まで、護衛をお願いいたします。@n大事な荷がございますので。"}}},
    {375, plainForm, byType, nullptr, noName, noName, {},
     {{"おかげで無事に着いた。礼を言うぞ。"},
      {"おかげで無事に着きました。ありがとう。"},
      {"おお、無事に着いたわい。礼を言うぞ。"},
      {"無事に着いたな。助かったぞ。"},
      {"無事到着いたした。かたじけない。"},
      {"無事に着きましたね。ありがとうございました。"},
      {"…着いた。助かった。"},
      {"…着いた。ありがとう。"},
      {"へっ、着いたか。ご苦労だったな。"},
      {"ふむ、無事に着いたか。褒めてつかわそう。"},
      {"おおきに。おかげで無事に着きましたわ。"}}},
    {375, politeForm, byType, nullptr, noName, noName, {},
     {{"おかげで無事に着きました。@n御礼申し上げます。"},
      {"おかげさまで無事に着きました。@nまことにありがとうございました。"},
      {"おかげで無事に着き申した。@nかたじけのうござる。"},
      {"おかげで無事に着きました。助かりました。"},
      {"無事到着いたしました。@n御礼の申し上げようもござらぬ。"},
      {"おかげさまで無事に着きましたわ。@nありがとうございます。"},
      {"…無事着きました。かたじけない。"},
      {"…着きました。ありがとうございます。"},
      {"無事に着きやした。恩に着やす。"},
      {"無事に着きましたな。礼を申しますぞ。"},
      {"おかげさまで無事に着きました。@nほんまおおきに。"}}},
    // Robbers bar the road; a villain among them threatens in his own way.
    {376, eitherForm, byType, nullptr, noName, noName, {"おう、命が惜しけりゃ身ぐるみ置いていきな！"},
     {{}, {}, {}, {}, {}, {}, {}, {}, {},
      {"くっくっく…運が悪かったな。@nここで死んでもらおう。"}}},
    {377, plainForm, byType, nullptr, noName, noName, {},
     {{"くっ、盗賊か！"},
      {"盗賊です！なんとかしなさい！"},
      {"なんと、盗賊じゃ！"},
      {"盗賊だ！気をつけろ！"},
      {"むっ、賊徒の襲来か！"},
      {"きゃあ、盗賊ですわ！"},
      {"…賊か。"},
      {"…賊だ。"},
      {"ちっ、同業か！"},
      {"ふん、身の程知らずどもが…。"},
      {"ひいっ、盗賊や！荷が、荷が！"}}},
    {377, politeForm, byType, nullptr, noName, noName, {},
     {{"盗賊です！お頼み申します！"},
      {"盗賊です！どうかお助け下さいませ！"},
      {"盗賊じゃ！頼みましたぞ！"},
      {"盗賊です！頼みます！"},
      {"賊徒が現れ申した！何卒お頼み申す！"},
      {"盗賊ですわ！どうか助けてくださいね！"},
      {"…賊です。お頼みします。"},
      {"…賊です。お願いします。"},
      {"盗賊でさあ！頼みやすぜ！"},
      {"盗賊ですな。お手並み拝見といきましょう。"},
      {"ひいっ、盗賊です！どうかお助けを！"}}},
    {378, plainForm, byType, nullptr, noName, noName, {},
     {{"下がっていろ！"},
      {"下がっていなさい！"},
      {"下がっておれ！"},
      {"下がっていろよ！"},
      {"ここはそれがしに任せ、下がっておれ！"},
      {"危ないですから、下がっていてくださいね！"},
      {"…下がれ。"},
      {"…下がって。"}}},
    {378, politeForm, byType, nullptr, noName, noName, {},
     {{"お下がり下され！"},
      {"危のうございます。お下がり下さいませ！"},
      {"危ないですぞ、お下がり下され！"},
      {"下がっていて下さい！"},
      {"危のうござる。何卒お下がりあれ！"},
      {"危ないですから、お下がりくださいね！"},
      {"…お下がりを。"},
      {"…お下がり下さい。"}}},
    {379, plainForm, byType, nullptr, noName, noName, {},
     {{"助かったぞ。大した腕前だ。"},
      {"助かりました。お見事です。"},
      {"いやあ、助かったわい。見事な腕じゃ。"},
      {"助かった。いい腕だな。"},
      {"お見事。まさに一騎当千の働きでござる。"},
      {"助かりましたわ。お強いんですね。"},
      {"…助かった。"},
      {"…ありがとう。"},
      {"へへっ、やるじゃねえか。"},
      {"ふふ…なかなか使えるではないか。"},
      {"いやあ、おおきに！えらい強いお人や。"}}},
    {379, politeForm, byType, nullptr, noName, noName, {},
     {{"おかげで助かりました。見事な腕前です。"},
      {"おかげで助かりました。@nまことにお見事でございます。"},
      {"助かり申した。見事なお手並みでござった。"},
      {"助かりました。さすがです。"},
      {"お見事にござる。@n一騎当千とはまさにこのこと。"},
      {"助かりましたわ。本当にお強いんですね。"},
      {"…助かりました。"},
      {"…ありがとうございます。"},
      {"へへっ、お見事でさあ。恩に着やす。"},
      {"ふふ…お見事。なかなかの腕前ですな。"},
      {"ほんまおおきに！お見事でございます。"}}},

    // The ambush: the council on the eve of the invasion, the lord who
    // leaves it without a word of his plan while his own retainer presses
    // him in vain, his thoughts and his dance.
    {380, eitherForm, byType, "何某", noName, noName, {"敵は二万を超える大軍とのこと。@n我が方はわずか数千、とても敵いませぬ。"}, {}},
    {381, eitherForm, byType, "何某", noName, noName, {"ここは降って家名を保つが上策かと存ずる。"}, {}},
    {382, eitherForm, byType, "何某", noName, noName, {"何を申される！戦わずして降るなど、@n武門の恥にござるぞ！"}, {}},
    {383, eitherForm, byType, "何某", noName, noName, {"されど籠城しても援軍のあてはござらぬ。"}, {}},
    {384, eitherForm, byType, "何某", noName, noName, {"城を枕に討死する覚悟こそ、武士の本懐！"}, {}},
    {385, eitherForm, byType, "何某", noName, noName, {"殿！ご決断を！"}, {}},
    {386, eitherForm, byType, nullptr, noName, noName, {"殿、いかがなさるおつもりか。@nお考えをお聞かせくだされ。"}, {}},
    {387, eitherForm, byType, nullptr, noName, noName, {"厠じゃ。"}, {}},
    {388, eitherForm, byType, nullptr, noName, noName, {"夜も更けた。皆、休むがよい。"}, {}},
    {389, eitherForm, byType, nullptr, noName, noName, {"殿、お待ちくだされ！@n敵はもう目の前に迫っておりまするぞ！"}, {}},
    {390, eitherForm, byType, nullptr, noName, noName, {"明日のことは明日決めればよい。"}, {}},
    {391, eitherForm, byType, nullptr, noName, noName, {"殿…。運の末には知恵の鏡も曇るとは、@nこのことか…。"}, {}},
    {392, eitherForm, byType, nullptr, noName, noName, {"…。"}, {}},
    {393, eitherForm, byType, nullptr, noName, noName, {"（降ったところで、いずれ家は潰される…。）"}, {}},
    {394, eitherForm, byType, nullptr, noName, noName, {"（籠城しても勝ち目は無い。ならば…。）"}, {}},
    {395, eitherForm, byType, nullptr, noName, noName, {"（敵は勝ちに驕り、油断しておろう…。）"}, {}},
    {396, eitherForm, byType, nullptr, noName, noName, {"（狙うはただ一つ、敵の大将の首よ。）"}, {}},
    {397, eitherForm, byType, nullptr, noName, noName, {"人間五十年、@n下天のうちをくらぶれば、"}, {}},
    {398, eitherForm, byType, nullptr, noName, noName, {"夢幻の如くなり。"}, {}},
    {399, eitherForm, byType, nullptr, noName, noName, {"一度生を得て、@n滅せぬ者のあるべきか。"}, {}},
};

#undef SECRET_ART
#undef SPECIAL_SHOUTS

// Scans the table linearly. A situation outside 300..399, or one the table skips, yields nullptr.
const LineRow* FindLine(int situation, bool polite) {
    for (const LineRow& row : kLines) {
        if (row.situation != situation) continue;
        // Worked example for 303 with polite true. The plainForm row gives (false) == true, which
        // fails. The politeForm row gives (true) == true and is returned. With polite false, the
        // plainForm row already matches.
        if (row.form == eitherForm || (row.form == politeForm) == polite) return &row;
    }
    // The caller treats this as a situation with no words and appends nothing.
    return nullptr;
}

// The form of address of the person the line is about.
void AppendOtherAddress(SpokenLine& line) {
    // A name-table-sized buffer, so AppendSpokenName reads no further than its field.
    NameText address;
    // Starts terminated, so the buffer holds a valid empty string before GetFormOfAddress fills
    // it.
    address[0] = '\0';
    // The form depends on the speaker as well as on the person named, so it cannot be precomputed
    // the way line.address is.
    GetFormOfAddress(address, line.speaker, uiState.messageContext[contextOtherPerson]);
    AppendSpokenName(line, address);
}

// Maps each slot of a row to one context word. Every name goes through AppendSpokenName, which
// cuts at the name field and at the room left in the line.
void AppendInsert(SpokenLine& line, Insert what) {
    switch (what) {
        case noName: break;
        // Uses the address the caller put in the line, which is context word 0, rather than
        // computing it again here.
        case listenerAddress: AppendSpokenName(line, line.address); break;
        case otherAddress: AppendOtherAddress(line); break;
        // The listener word is read through the name getters, which give "" for an id outside its
        // table. That leaves the surrounding words joined with no name between them.
        case listenerFullName: AppendSpokenName(line, ContextFullName(contextListener)); break;
        case listenerGivenName: AppendSpokenName(line, ContextGivenName(contextListener)); break;
        case otherFullName: AppendSpokenName(line, ContextFullName(contextOtherPerson)); break;
        case houseName: AppendSpokenName(line, ContextHouseName(contextHouse)); break;
        case castleName: AppendSpokenName(line, ContextCastleName(contextCastle)); break;
        case itemName: AppendSpokenName(line, ContextItemName(contextItem)); break;
    }
}

// The words a speaker says on a line: his sex's or his type's, else the
// shared ones; nullptr where he has none.
const char* const* WordsOf(const LineRow& row, const SpokenLine& line) {
    // -1 means no column applies, either for a speaker outside the person table or for a
    // speechType beyond the table's columns.
    int column = -1;
    // A bySex row ignores the speech type and needs a valid person id to read the sex. A speaker
    // outside the table gets no column and, with no shared words, no words at all.
    if (row.variants == bySex) {
        // Any sex other than sexFemale takes column 0.
        if (IsValidPersonId(line.speaker)) column = persons[line.speaker].sex == sexFemale ? 1 : 0;
    } else if (line.speechType >= 0 && line.speechType < kTypeColumns) {
        // Worked example: speechType 9 on row 369 takes column 9, the villain's sneer. speechType
        // 3 finds column 3 empty and falls through to the shared wail.
        column = line.speechType;
    }
    // An empty column is judged by its first piece alone; a null second piece only means a
    // one-piece line.
    if (column >= 0 && row.words[column][0] != nullptr) return row.words[column];
    // Shared words apply only to byType rows. On 309, speechType 1 has an empty column and no
    // shared words, so that speaker gets nullptr here.
    if (row.variants == byType && row.shared[0] != nullptr) return row.shared;
    // The caller then stops after the opening name. On rows whose opening is noName, the line
    // keeps only its head.
    return nullptr;
}

}  // namespace

// Appends the words of one situation in 300..399 after the head already in line.out. The closing
// is not appended here.
void AppendPersonalWords(SpokenLine& line, int situation) {
    // The level is reduced to a polite/plain choice before the lookup, so rows never see the level
    // itself.
    const LineRow* row = FindLine(situation, IsPoliteForm(line.level));
    // A situation with no row leaves the line exactly as it came in.
    if (row == nullptr) return;
    // Must come before the opening. StartFigureLine replaces the head, so a name appended first
    // would be overwritten or land before the role word.
    if (row->figure != nullptr) StartFigureLine(line, row->figure);
    // Comes before WordsOf, so a speaker with no words of his own still says the opening name, as
    // the table's rules require.
    AppendInsert(line, row->opening);
    // Worked example for 303, plain, speechType 0. The line gets the listener's address, then "、",
    // then the house name, then the rest of column 0's request, then the closing left to the
    // caller.
    const char* const* words = WordsOf(*row, line);
    // Leaves the opening already appended, and skips the inner name, because it only makes sense
    // between words.
    if (words == nullptr) return;
    AppendSpokenText(line, words[0]);
    // Appended whether or not a second piece follows. Rows such as 339 or 355 rely on this to end
    // on a name or to put it mid-sentence.
    AppendInsert(line, row->inner);
    // A one-piece entry stops right after the inner name; AppendSpokenText is not reached with a
    // null pointer.
    if (words[1] != nullptr) AppendSpokenText(line, words[1]);
}
