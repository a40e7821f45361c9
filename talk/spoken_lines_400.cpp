/*
 * Turns the situation number of a scripted historical event into words appended to a SpokenLine.
 * Each scene's lines sit in one array in situation order. kEventDialogues pairs each array with
 * the situation of its first line, so a line is found by subtracting that start, and the
 * static_asserts tie each array's length to the gap before the next start. An EventLine can show a
 * fixed head in place of the speaker and can put the listener's name between two pieces of text.
 * Two deposit situations skip the scenes and take their words from a table indexed by plain or
 * polite form and by speech type; AppendHistoricalEventWords is the one entry point, and a
 * situation that nothing matches appends no words.
 */
#include "talk/spoken_lines.h"

#include <iterator>

#include "talk/line_ids.h"

// The dialogue of the scripted historical events. Each event line has one
// text whoever speaks it; a few take the listener's name, and the foot
// soldiers and some minor figures speak under a fixed head. The two lines of
// the castle deposit (568, 569) are ordinary lines with a variant per speech
// type and form.

namespace {

// Which name, if any, AppendEventLine puts between a line's before and after text; noName is what
// the Say and As helpers give, so most lines take none.
enum NameInLine : int {
    noName,
    listenerAddress,    // the form of address of the listener
    listenerGivenName,  // the listener's bare given name
};

// One line of event dialogue as data, written by AppendEventLine in the order head, before, name,
// after. All the tables build their entries through the constexpr helpers below, so each entry is
// one short call rather than a four-field initialiser.
struct EventLine {
    const char* head;    // fixed head instead of the speaker's name; nullptr keeps his
    const char* before;  // words before the name (all of them when there is none)
    // Chooses the name slot. The helpers that take no name still set after to an empty string, so
    // after is a valid string for every entry and can be appended unconditionally.
    NameInLine name;
    const char* after;   // words after the name
};

// The foot soldiers on the road to the capital are nobody in particular.
const char kFootSoldier[] = "足軽";
// The two warriors who reach the invader in the rain, and the monk asked to
// name the conquered castle, appear in no table of persons.
const char kFirstWarrior[] = "早瀬小平太";
const char kSecondWarrior[] = "森川新助";
const char kZenMonk[] = "雪嶺和尚";

// A plain line spoken under the speaker's own name with no name inserted; most lines of every
// scene use it.
constexpr EventLine Say(const char* words) { return {nullptr, words, noName, ""}; }
// Keeps the words but shows head in the speaker's place, as for the two warriors and the monk, who
// have no entry of their own among the persons.
constexpr EventLine As(const char* head, const char* words) { return {head, words, noName, ""}; }
// Shorthand for As with the foot soldier head; only the road talk and the fighting in the temple
// revolt scene use it.
constexpr EventLine Soldier(const char* words) { return As(kFootSoldier, words); }
constexpr EventLine ToAddress(const char* before, const char* after) {
    return {nullptr, before, listenerAddress, after};
}
constexpr EventLine ToGivenName(const char* before, const char* after) {
    return {nullptr, before, listenerGivenName, after};
}

// The invader ambushed in the rain: the lord arms and eats, rides out and
// strikes; the invader falls to two warriors (400-432), and his young vassal
// comes home to his own castle (433-435).
const EventLine kInvaderAmbushed[] = {
    /* 400 */ Say("具足を持てい！"),
    /* 401 */ Say("湯漬けじゃ！湯漬けを持てい！"),
    /* 402 */ Say("はい、こちらに支度してございます。"),
    /* 403 */ Say("うむ。さすがは我が妻よ。"),
    /* 404 */ Say("行って参る。留守を頼むぞ。"),
    /* 405 */ Say("ご武運を…お祈りしております。"),
    /* 406 */ Say("殿！雨が降ってまいりました！"),
    /* 407 */ Say("（この雨…使えるな。）"),
    /* 408 */ Say("敵の本陣は谷あいで休んでおる。@n狙うは大将の首ひとつ！"),
    /* 409 */ Say("全軍ッ！"),
    /* 410 */ Say("突撃ーーーッ！！"),
    /* 411 */ Say("何の騒ぎじゃ？喧嘩か？@n早う静めよ！"),
    /* 412 */ Say("て、敵襲にございます！"),
    /* 413 */ As(kFirstWarrior, "敵の大将はいずこか！"),
    /* 414 */ As(kSecondWarrior, "あの輿の主こそ大将ぞ！"),
    /* 415 */ Say("ええい、雑兵どもは何をしておる！@nさっさと討ち払わぬか！"),
    /* 416 */ As(kFirstWarrior, "その首、頂戴いたす！"),
    /* 417 */ Say("下郎、控えよ！@nわしを誰と心得る！"),
    /* 418 */ As(kFirstWarrior, "名乗りは無用！覚悟召されい！"),
    /* 419 */ Say("わしは将軍家にも連なる名門の当主ぞ！"),
    /* 420 */ As(kSecondWarrior, "名門も何もあるものか！"),
    /* 421 */ Say("ぐっ…小癪な！"),
    /* 422 */ Say("三国を治めるこのわしが、@nかような所で…！"),
    /* 423 */ As(kSecondWarrior, "観念なされよ！"),
    /* 424 */ Say("見よ、この太刀捌きを！"),
    /* 425 */ Say("ええい！下がれ、下がれい！"),
    /* 426 */ Say("京に旗を立てる日も近いというに…。"),
    /* 427 */ Say("それを、小国のうつけ如きに…！"),
    /* 428 */ Say("がぶっ！"),
    /* 429 */ As(kSecondWarrior, "ぐあっ！指が…！@nだが、離さぬ！"),
    /* 430 */ Say("無念…。"),
    /* 431 */ Say("わしの…天下が…。"),
    /* 432 */ As(kSecondWarrior, "敵の大将、討ち取ったりーーッ！"),
    /* 433 */ Say("殿、ついに待ち望んだ日が参りましたな。"),
    /* 434 */ Say("うむ。だがその前に、@n主家とのけじめをつけねばならぬ。"),
    /* 435 */ Say("長き人質の日々、@n決して無駄にはせぬぞ。"),
};

// The winner of the ambush and the young lord he knew as a boy hostage.
const EventLine kFormerVassalAlliance[] = {
    /* 436 */ Say("よう来た！久しいのう！"),
    /* 437 */ Say("お久しゅうございます。"),
    /* 438 */ Say("こたびはお招きいただき、@nかたじけのうございます。"),
    /* 439 */ Say("堅苦しい挨拶は抜きじゃ。"),
    /* 440 */ Say("（あの泣き虫の小僧が、@n立派な大将になったものよ。）"),
    /* 441 */ Say("覚えておるか。@n共に川で泳いだ頃のことを。"),
    /* 442 */ Say("あの頃から、そなたは@n辛抱強い男であったな。"),
    /* 443 */ Say("（あの頃のうつけ殿が、@n今や天下に名を轟かせておられる…。）"),
    /* 444 */ Say("どうじゃ、わしと手を組まぬか。"),
    /* 445 */ Say("喜んで。東は我らが抑えましょう。@n存分に西へ向かわれませ。"),
    /* 446 */ Say("よし！共に天下を目指そうぞ！"),
};

// The old daimyo meets his young son-in-law at a temple on the border.
const EventLine kTempleMeeting[] = {
    /* 447 */ Say("何？わしに会いたいと？"),
    /* 448 */ Say("はっ。我が主が、婿殿にぜひ一度@nお会いしたいと申しております。"),
    /* 449 */ Say("義父上がか…面白い。"),
    /* 450 */ Say("では、お受けいただけましょうか。"),
    /* 451 */ Say("うむ。会おうではないか。"),
    /* 452 */ Say("そなたの父が、わしに会いたいそうじゃ。"),
    /* 453 */ Say("まあ、父上が。"),
    /* 454 */ Say("あの蝮め、何を企んでおるのやら。"),
    /* 455 */ Say("父はあなた様の器を@n確かめたいのでございましょう。"),
    /* 456 */ Say("わしがまことのうつけなら、いかがする？"),
    /* 457 */ Say("その時は、父の刀が@nあなた様を斬りましょう。"),
    /* 458 */ Say("はっはっは！それでこそ蝮の娘よ。"),
    /* 459 */ Say("ですが、あなた様は@nうつけではございませぬ。"),
    /* 460 */ Say("さて、どうかな。"),
    /* 461 */ ToAddress("", "、婿殿の噂は聞いておるか？"),
    /* 462 */ Say("はっ。大うつけとの評判にございます。"),
    /* 463 */ Say("うむ。娘をくれてはやったが…。"),
    /* 464 */ Say("まことのうつけなら、@nいずれ国ごと頂くまでよ。"),
    /* 465 */ Say("殿もお人が悪うございますな。"),
    /* 466 */ Say("娘など、家と家を結ぶ駒にすぎぬわ。"),
    /* 467 */ Say("されど、婿殿がまことの@nうつけでなかったならば？"),
    /* 468 */ Say("その時は…わしの倅どもが哀れよのう。"),
    /* 469 */ Say("…お会いになりますか。"),
    /* 470 */ Say("うむ。この目で確かめてくれよう。"),
    /* 471 */ Say("な…なんじゃあの格好は！"),
    /* 472 */ Say("噂どおりの大うつけにございますな。"),
    /* 473 */ Say("…いや、見よ。@nあの鉄砲の数、あの槍の長さを。"),
    /* 474 */ Say("（婿殿はまだか…。）"),
    /* 475 */ Say("お着きになりました。"),
    /* 476 */ Say("な…！？"),
    /* 477 */ Say("あれが…婿殿…！？"),
    /* 478 */ Say("お初にお目にかかる。義父上。"),
    /* 479 */ ToAddress("", "、あの男をどう見た？"),
    /* 480 */ Say("まことに、うつけとは思えませぬ。"),
    /* 481 */ ToAddress("", "はどうじゃ？"),
    /* 482 */ Say("格好はともかく、@nあの兵の備えは恐ろしゅうございます。"),
    /* 483 */ Say("わしは見誤っておった。@nあれはうつけではない。"),
    /* 484 */ Say("殿…？"),
    /* 485 */ Say("わしの倅どもは、いずれあの男の@n門前に馬をつなぐことになろう。"),
};

// The old daimyo's son rises against him; the father cedes his province to
// the son-in-law, who marches to save him too late (486-567, without the
// two deposit lines at 568 and 569).
const EventLine kFatherSonWar[] = {
    /* 486 */ Say("何？あやつが病じゃと？"),
    /* 487 */ Say("はっ。重い病にて、@n床に伏せておられるとのこと。"),
    /* 488 */ Say("あやつとは長く不和であったが…。"),
    /* 489 */ Say("やはり我が子よ。気にかかるわ。"),
    /* 490 */ Say("近いうちに見舞うてやろう。"),
    /* 491 */ Say("それがよろしゅうございましょう。"),
    /* 492 */ Say("もはや後には引けぬ。@nわしの父は、あの蝮ではない！"),
    /* 493 */ Say("（あやつめ…弟たちまで手にかけたか。）"),
    /* 494 */ Say("（向こうは一万七千、わしは二千…。）"),
    /* 495 */ Say("（国を奪ったわしを、@n皆は恨んでおったということか。）"),
    /* 496 */ Say("（因果は巡る…か。）"),
    /* 497 */ Say("（ならば、せめて見事に散ろうぞ。）"),
    /* 498 */ ToAddress("", "、これを婿殿に届けてくれ。"),
    /* 499 */ Say("これは…？"),
    /* 500 */ Say("国譲り状じゃ。"),
    /* 501 */ Say("この国は婿殿にくれてやる。"),
    /* 502 */ Say("援軍は無用、とも伝えよ。"),
    /* 503 */ Say("殿！それでは殿は…！"),
    /* 504 */ Say("わしはここで死ぬ。"),
    /* 505 */ Say("なりませぬ！"),
    /* 506 */ Say("よいか。わしはもう老いた。"),
    /* 507 */ Say("わしの夢は、婿殿に託す。"),
    /* 508 */ Say("あの男なら、天下を取れよう。"),
    /* 509 */ Say("さあ、急げ。"),
    /* 510 */ Say("…はっ！必ずやお届けいたします！"),
    /* 511 */ Say("お主も早う国を出よ。"),
    /* 512 */ Say("それがしも最後までお供いたします！"),
    /* 513 */ Say("ならぬ。お主ほどの男を、@nここで死なせるには惜しい。"),
    /* 514 */ Say("生き延びて、その才を天下のために使え。"),
    /* 515 */ Say("行け！"),
    /* 516 */ Say("…かたじけのうございます。@nこのご恩、決して忘れませぬ。"),
    /* 517 */ Say("義父上の使いか！@nして、義父上は何と？"),
    /* 518 */ Say("これを…。"),
    /* 519 */ Say("書状か。"),
    /* 520 */ Say("主よりの遺言にございます。"),
    /* 521 */ Say("…援軍は無用、とな。"),
    /* 522 */ Say("国を…このわしに譲る、と…。"),
    /* 523 */ Say("あの蝮め…最後まで勝手なことを！"),
    /* 524 */ Say("あなた…！"),
    /* 525 */ Say("父は…死ぬつもりなのですね。"),
    /* 526 */ Say("どうか父を…。"),
    /* 527 */ Say("いえ…父の望みどおりになさいませ。"),
    /* 528 */ Say("ならぬ！"),
    /* 529 */ Say("出陣じゃ！@n義父上を見殺しにはできぬ！"),
    /* 530 */ Say("いよいよじゃな。"),
    /* 531 */ Say("はっ。"),
    /* 532 */ Say("見よ、あの大軍を。"),
    /* 533 */ Say("わしが手塩にかけて鍛えた兵どもよ。"),
    /* 534 */ Say("それが今や皆、倅の下におる。"),
    /* 535 */ Say("あやつの陣立て、なかなかのものじゃ。"),
    /* 536 */ Say("わしの目も曇っておったわ。"),
    /* 537 */ Say("殿…。"),
    /* 538 */ Say("婿殿の援軍が、こちらへ@n向かっておるとの報せにございます！"),
    /* 539 */ Say("なに…来るなと申したに…！"),
    /* 540 */ Say("…あのうつけめ。"),
    /* 541 */ Say("ふっ…。"),
    /* 542 */ Say("ははは…。"),
    /* 543 */ Say("よい婿を持ったものよ。"),
    /* 544 */ Say("だが、間に合うまい。"),
    /* 545 */ Say("いや、間に合わせてはならぬ。"),
    /* 546 */ Say("婿殿まで巻き込むわけにはいかぬ。"),
    /* 547 */ Say("殿、いかがなされます！"),
    /* 548 */ Say("明朝、打って出る！"),
    /* 549 */ ToAddress("", "、婿殿の陣へ走れ。"),
    /* 550 */ Say("殿！"),
    /* 551 */ Say("わしの最期を、婿殿に伝えるのじゃ。"),
    /* 552 */ Say("これが最後の命じゃ。"),
    /* 553 */ ToAddress("", "、頼んだぞ。"),
    /* 554 */ Say("…は、ははっ！"),
    /* 555 */ Say("義父上の陣はまだか！"),
    /* 556 */ Say("申し上げます！"),
    /* 557 */ ToGivenName("", "か。義父上は…？"),
    /* 558 */ Say("…お討ち死になされました。"),
    /* 559 */ Say("最期まで、見事な戦いぶりにございました。"),
    /* 560 */ Say("…そうか。"),
    /* 561 */ Say("間に合わなんだか…。"),
    /* 562 */ Say("全軍、引き上げじゃ！"),
    /* 563 */ ToGivenName("", "、大儀であった。@nそなたはわしのもとへ来い。"),
    /* 564 */ Say("殿のもとへ…？"),
    /* 565 */ Say("主の最期の言葉にございます。"),
    /* 566 */ Say("「婿殿を頼む」と…。"),
    /* 567 */ Say("この命、殿にお預けいたします。"),
};

// The brother-in-law's house turns on the attacker; the attacker withdraws
// and his rear guard fools the pursuers with an open, empty castle.
const EventLine kBrotherInLawBetrayal[] = {
    /* 570 */ Say("もはや猶予はなりませぬ！"),
    /* 571 */ Say("左様、今こそ決断の時にござる。"),
    /* 572 */ Say("約定を破ったのは向こうにござる。"),
    /* 573 */ Say("待て、義兄上を裏切るというのか。"),
    /* 574 */ Say("裏切ったのは向こうじゃ！"),
    /* 575 */ Say("しかし父上…。"),
    /* 576 */ Say("義兄上と結んでこそ、@n当家は生き残れるのです。"),
    /* 577 */ Say("黙れ！古くからの盟友を@n見捨てるつもりか！"),
    /* 578 */ Say("あの家には代々の恩がある。"),
    /* 579 */ Say("その恩を忘れては、武門の名折れぞ。"),
    /* 580 */ Say("ですが…。"),
    /* 581 */ Say("義兄上の力は、@nいずれ天下を覆いましょう。"),
    /* 582 */ Say("ならばなおさら、今のうちに叩くのじゃ！"),
    /* 583 */ Say("父上！"),
    /* 584 */ Say("これは家中の総意じゃ。従え。"),
    /* 585 */ Say("…承知…いたしました。"),
    /* 586 */ Say("…すまぬ。"),
    /* 587 */ Say("…兄と戦うことになったのですね。"),
    /* 588 */ Say("わしの力が足りなんだ。"),
    /* 589 */ Say("家中ひとつまとめられぬとは…。"),
    /* 590 */ Say("そなたは兄上のもとへ帰るがよい。"),
    /* 591 */ Say("兄上ならば、そなたを悪いようにはせぬ。"),
    /* 592 */ Say("それが、せめてもの…。"),
    /* 593 */ Say("いやです！"),
    /* 594 */ Say("何を申す。"),
    /* 595 */ Say("わたくしはあなたの妻です。@nどこへも参りませぬ。"),
    /* 596 */ Say("最後まで、おそばにおります。"),
    /* 597 */ Say("…そなたという女は…。"),
    /* 598 */ Say("何、背後から攻め寄せて来るじゃと！？"),
    /* 599 */ Say("はっ。間違いございませぬ。"),
    /* 600 */ Say("まさか…あの男が裏切るはずがない！"),
    /* 601 */ Say("何かの間違いであろう。"),
    /* 602 */ Say("殿、妹君様より@n陣中見舞いが届いております。"),
    /* 603 */ Say("小豆の袋…？"),
    /* 604 */ Say("両の端を縛ってある…。"),
    /* 605 */ Say("袋の鼠…そういうことか！"),
    /* 606 */ Say("殿！"),
    /* 607 */ Say("挟み撃ちにされる前に退くぞ！"),
    /* 608 */ Say("皆の者、退くぞ。"),
    /* 609 */ Say("殿軍は、それがしにお任せくだされ！"),
    /* 610 */ Say("殿軍は死地ぞ。分かっておるのか。"),
    /* 611 */ Say("承知の上にございます！"),
    /* 612 */ Say("…よう言うた。"),
    /* 613 */ Say("（成り上がり者にしては、@n見上げた心意気よ。）"),
    /* 614 */ Say("（死ぬ気か…。）"),
    /* 615 */ Say("（あの者、生きては戻れまい…。）"),
    /* 616 */ Say("（これで出世頭も終わりよ。）"),
    /* 617 */ Say("我らも手勢を残してまいりましょう。"),
    /* 618 */ Say("頼んだぞ。必ず生きて戻れ。"),
    /* 619 */ Say("はっ！"),
    /* 620 */ Say("殿、お早く！"),
    /* 621 */ Say("死ぬでないぞ！"),
    /* 622 */ Say("さて、どう防いだものか。"),
    /* 623 */ Say("ひとつ、策がございます。"),
    /* 624 */ Say("策とは？"),
    /* 625 */ Say("城の門を開け放ち、旗を立て、@n兵を伏せておくのです。"),
    /* 626 */ Say("空の城を見せるのか。"),
    /* 627 */ Say("敵は罠を疑い、足を止めましょう。@nその隙に討ちかかるのです。"),
    /* 628 */ Say("面白い。その策、乗った！"),
    /* 629 */ Say("城門が開いておるぞ？"),
    /* 630 */ Say("旗は立っておるが、人の気配がない…。"),
    /* 631 */ Say("罠ではないか？"),
    /* 632 */ Say("いや、逃げ出したのであろう。"),
    /* 633 */ Say("ひとまず城に入って休むとするか。"),
    /* 634 */ Say("うむ。追い続けで兵も疲れておる。"),
    /* 635 */ Say("な、何事じゃ！？"),
    /* 636 */ Say("伏兵じゃ！囲まれておるぞ！"),
    /* 637 */ Say("退け！退けーっ！"),
    /* 638 */ Say("ひ、引き上げじゃーっ！"),
    /* 639 */ Say("よし、敵の先手は崩れたぞ！"),
    /* 640 */ Say("今のうちに退きましょう。"),
    /* 641 */ Say("敵の本隊が迫っております！"),
    /* 642 */ Say("思いのほか早い…。"),
    /* 643 */ Say("ここはそれがしが食い止めまする！"),
    /* 644 */ Say("ならぬ、皆で生きて帰るのじゃ！"),
    /* 645 */ Say("はっ！"),
    /* 646 */ Say("よくぞ生きて戻った！"),
    /* 647 */ Say("はっ…なんとか、戻ってまいりました。"),
};

// The senior vassal turns on his lord at the temple in the capital. Foot
// soldiers on the road tell of his grievances, which play out between their
// talk; then the decision, the attack and the aftermath.
const EventLine kVassalRevoltAtTemple[] = {
    /* 648 */ Soldier("なあ、なんで俺たち@n京へ向かってるんだ？"),
    /* 649 */ Soldier("さあな。上様に@n軍勢をお見せするんだとよ。"),
    /* 650 */ Soldier("それにしても、うちの殿様も@n苦労が絶えねえな。"),
    /* 651 */ Soldier("ああ、あの宴の話だろ？"),
    /* 652 */ Soldier("何があったんだ？"),
    /* 653 */ Soldier("知らねえのか。皆の前で、@n上様に打たれたんだとよ。"),
    /* 654 */ Soldier("ひでえ話だ。"),
    /* 655 */ Soldier("酒の飲めねえ殿様に、@n無理に飲ませようとしたらしい。"),
    /* 656 */ Soldier("こういうことだったらしいぜ…。"),
    /* 657 */ Say("皆の者、今宵は無礼講じゃ！@n飲め飲め！"),
    /* 658 */ Say("おい、そこの堅物。なぜ飲まぬ。"),
    /* 659 */ Say("はっ…それがし、酒は不調法にて。"),
    /* 660 */ Say("わしの酒が飲めぬと申すか！"),
    /* 661 */ Say("め、滅相もございませぬ。"),
    /* 662 */ Say("ならば飲め！"),
    /* 663 */ Say("ど、どうかご容赦を…。"),
    /* 664 */ Say("ええい、興が冷めたわ！"),
    /* 665 */ Say("上様、いかがなさいました。"),
    /* 666 */ Say("こやつの頭を打ってやれ！"),
    /* 667 */ Say("はっ。"),
    /* 668 */ Say("ごめん！"),
    /* 669 */ Say("ぐっ…！"),
    /* 670 */ Say("（これほどの辱めを…皆の前で…。）"),
    /* 671 */ Soldier("ひでえ…。"),
    /* 672 */ Soldier("まだあるぞ。"),
    /* 673 */ Soldier("今度は客人のもてなし役を@n外されたんだ。"),
    /* 674 */ Soldier("あれは気の毒だったよなぁ。"),
    /* 675 */ Say("近く、盟友がわが城を訪ねて参る。"),
    /* 676 */ Say("そのもてなし役、そなたに任せる。"),
    /* 677 */ Say("ははっ。身に余る光栄。@nぬかりなく務めまする。"),
    /* 678 */ Say("なんじゃ、この臭いは！"),
    /* 679 */ Say("は…？"),
    /* 680 */ Say("魚が腐っておるではないか！"),
    /* 681 */ Say("そ、そのようなはずは…。"),
    /* 682 */ Say("わしの客に、腐った物を出すつもりか！"),
    /* 683 */ Say("決してそのような…！"),
    /* 684 */ Say("言い訳は聞かぬ！"),
    /* 685 */ Say("客の前で、わしに恥をかかせおって！"),
    /* 686 */ Say("もうよい！もてなし役は解く！"),
    /* 687 */ Say("お、お待ちくだされ！"),
    /* 688 */ Say("すぐに西国へ出陣せよ。@n先に出た者どもの加勢じゃ。"),
    /* 689 */ Say("下がれ！"),
    /* 690 */ Say("…ははっ。"),
    /* 691 */ Soldier("そりゃあんまりだ。"),
    /* 692 */ Soldier("膳を堀に投げ捨てて@n出ていったそうだぜ。"),
    /* 693 */ Soldier("それだけじゃねえ。"),
    /* 694 */ Soldier("家来を一人よこせと@n言われたこともあったらしい。"),
    /* 695 */ Soldier("家来を？"),
    /* 696 */ Soldier("ああ。断ったら、@nまた大変だったらしいぜ。"),
    /* 697 */ Soldier("こんな具合さ…。"),
    /* 698 */ Say("そなたの家来に、@n腕の立つ男がおるそうじゃな。"),
    /* 699 */ Say("はっ。"),
    /* 700 */ Say("あの者を、元の主のもとへ返してやれ。"),
    /* 701 */ Say("それは…。"),
    /* 702 */ Say("元の主が、返せと申しておるのじゃ。"),
    /* 703 */ Say("あの者は、それがしを頼って@n参った者にございます。"),
    /* 704 */ Say("わしの命が聞けぬと申すか。"),
    /* 705 */ Say("頼ってきた者を見捨てては、@n武士の面目が立ちませぬ。"),
    /* 706 */ Say("ならぬ！返せと言うたら返せ！"),
    /* 707 */ Say("…それだけは、お許しくだされ。"),
    /* 708 */ Say("この…石頭の堅物めが！"),
    /* 709 */ Say("う、上様…！"),
    /* 710 */ Say("わしに逆らうか！"),
    /* 711 */ Say("ぐあっ！"),
    /* 712 */ Soldier("足蹴にされたってよ。"),
    /* 713 */ Soldier("まだ続きがあるんだ。"),
    /* 714 */ Soldier("今度は領地を@n取り上げられたんだと。"),
    /* 715 */ Soldier("代わりに、まだ敵の手にある国を@n切り取れとさ。"),
    /* 716 */ Soldier("なんだそりゃ！"),
    /* 717 */ Soldier("切り取るまで、俺たちゃ@n帰る国もねえってことか！？"),
    /* 718 */ Soldier("そういうことよ…。"),
    /* 719 */ Say("上様のご使者か。何用でござる。"),
    /* 720 */ Say("ご領地を召し上げ、代わりに@n西国の二か国を与えるとの仰せにございます。"),
    /* 721 */ Say("な…西国はまだ敵地ではござらぬか！"),
    /* 722 */ Say("切り取り次第、とのことにございます。"),
    /* 723 */ Say("（長年仕えて、これが報いか…。）"),
    /* 724 */ Say("（次は…わしの番ということか。）"),
    /* 725 */ Soldier("殿様がお気の毒だぜ。"),
    /* 726 */ Soldier("ああ。俺たちだって明日は我が身よ。"),
    /* 727 */ Soldier("…しっ、お偉方が来るぞ。"),
    /* 728 */ Say("皆に、話がある。"),
    /* 729 */ Say("何事にございますか。"),
    /* 730 */ Say("わしは、もう耐えられぬ。"),
    /* 731 */ Say("殿…まさか…。"),
    /* 732 */ Say("殿のお心、しかと察しました。@n我ら、どこまでもお供いたします。"),
    /* 733 */ Say("…かたじけない。"),
    /* 734 */ Say("聞けッ！皆の者！"),
    /* 735 */ Say("我らはこれより西国へは向かわぬ！"),
    /* 736 */ Say("馬首を京へ向けよ！"),
    /* 737 */ Say("敵は、京の寺にあり！"),
    /* 738 */ Say("何の騒ぎじゃ。"),
    /* 739 */ Say("下々の喧嘩か。"),
    /* 740 */ Say("見てまいります。"),
    /* 741 */ Say("（…いや、あれは鬨の声か？）"),
    /* 742 */ Say("う、上様！"),
    /* 743 */ Say("謀反にございます！"),
    /* 744 */ Say("あの旗印は…西国へ発たれたはずの@n御味方のものにございます！"),
    /* 745 */ Say("あなた…！"),
    /* 746 */ Say("是非に及ばず。"),
    /* 747 */ Say("弓を持て！"),
    /* 748 */ Say("はっ！"),
    /* 749 */ Say("わしも、ここまでか…。"),
    /* 750 */ Say("いや、最後まで戦ってみせようぞ！"),
    /* 751 */ Say("いや、最後まで戦ってみせようぞ！"),
    /* 752 */ Say("矢が尽きたか！"),
    /* 753 */ Say("あなた、これを。"),
    /* 754 */ Say("わたくしも戦います。"),
    /* 755 */ Say("そなたは逃げよ。"),
    /* 756 */ Say("いいえ。"),
    /* 757 */ Say("わたくしは蝮の娘。"),
    /* 758 */ Say("最後まで、あなたのおそばに。"),
    /* 759 */ Soldier("いたぞ！討ち取れーっ！"),
    /* 760 */ Soldier("ぐわあっ！"),
    /* 761 */ Say("見事じゃ！"),
    /* 762 */ Say("あなた、奥へ。"),
    /* 763 */ Say("ここはわたくしが防ぎます。"),
    /* 764 */ Say("逃がさぬぞ！"),
    /* 765 */ Say("上様には指一本触れさせぬ！"),
    /* 766 */ Say("小癪な小僧め！"),
    /* 767 */ Say("上様、お早く奥へ！"),
    /* 768 */ Say("…頼んだぞ。"),
    /* 769 */ Say("どけい！"),
    /* 770 */ Say("通さぬと言っておる！"),
    /* 771 */ Say("ええい、覚悟！"),
    /* 772 */ Say("何…上様が…？"),
    /* 773 */ Say("嘘じゃ…嘘じゃと言うてくれ…。"),
    /* 774 */ Say("うおおおっ…上様ぁーーっ！"),
    /* 775 */ Say("殿、お嘆きはごもっとも。"),
    /* 776 */ Say("されど、これは天が殿に@n与えた好機にございますぞ。"),
    /* 777 */ Say("謀反人を討った者こそ、@n天下の主となりましょう。"),
    /* 778 */ Say("…お主、恐ろしいことを申すのう。"),
    /* 779 */ Say("だが、そのとおりじゃ。@nすぐに和睦して兵を返すぞ！"),
};

// The conqueror asks a monk for a new name for the castle he has taken.
const EventLine kCapturedCastleRenamed[] = {
    /* 780 */ Say("和尚、この地に新たな名を@n与えたいのじゃが。"),
    /* 781 */ As(kZenMonk, "ほう、名を改められますか。"),
    /* 782 */ As(kZenMonk, "されば、三つほど考えて参りました。"),
    /* 783 */ Say("聞かせてもらおう。"),
    /* 784 */ As(kZenMonk, "まずは「岐山」。@n周の文王が興った地にございます。"),
    /* 785 */ Say("ふむ…。"),
    /* 786 */ As(kZenMonk, "次に「岐陽」。"),
    /* 787 */ Say("悪くはないが、ほかには？"),
    /* 788 */ As(kZenMonk, "そして「岐阜」。"),
    /* 789 */ As(kZenMonk, "周が岐山より興って@n天下を定めたように、"),
    /* 790 */ As(kZenMonk, "この地より天下を治めるとの@n意にございます。"),
    /* 791 */ Say("岐阜…気に入った！@n今日よりこの地は岐阜じゃ！"),
};

// The rising retainer frets over the family name his lord told him to take;
// his wife's answers. The talk goes on at 800.
const EventLine kRetainerSurnameChange[] = {
    /* 792 */ Say("うーむ…。"),
    /* 793 */ Say("どうなさいました、お前様。"),
    /* 794 */ Say("殿に、城持ちにふさわしい@n名字を名乗れと言われてのう。"),
    /* 795 */ Say("まあ、めでたいことでは@nございませんか。"),
    /* 796 */ Say("それがな、良い名が浮かばんのじゃ。"),
    /* 797 */ Say("ご自分ひとりで考えるから@n難しいのではありませんか？"),
    /* 798 */ Say("どういうことじゃ？"),
    /* 799 */ Say("お手本にしたいお方は@nご家中におられませんか？"),
};

// Ties one scene's array to the situation of its first line: situations first through first +
// count - 1 map to lines[0] through lines[count - 1].
struct EventDialogue {
    SpeechSituation first;
    const EventLine* lines;
    int count;
};

// Builds an EventDialogue from a reference to the array, so count is the array's own bound N,
// deduced by the compiler. Adding or removing a line changes the count with it, and the
// static_asserts below then decide whether the numbering still fits.
template <size_t N>
constexpr EventDialogue Dialogue(SpeechSituation first, const EventLine (&lines)[N]) {
    // The cast matches count's int type; the longest scene holds 132 lines, far inside int.
    return {first, lines, static_cast<int>(N)};
}

// Scenes in ascending order of first situation. AppendHistoricalEventWords scans them front to
// back and stops at the first range that holds the situation. The ranges therefore must not
// overlap, and the asserts below keep them apart by pinning each length to the next start.
const EventDialogue kEventDialogues[] = {
    Dialogue(400, kInvaderAmbushed),
    Dialogue(436, kFormerVassalAlliance),
    Dialogue(447, kTempleMeeting),
    Dialogue(486, kFatherSonWar),
    Dialogue(570, kBrotherInLawBetrayal),
    Dialogue(648, kVassalRevoltAtTemple),
    Dialogue(780, kCapturedCastleRenamed),
    Dialogue(792, kRetainerSurnameChange),
};

// Each assert checks that a scene's array is exactly as long as the span up to the next scene's
// first situation. Inserting a line without moving the later starts then fails to compile, instead
// of silently shifting every later line to the wrong number.
static_assert(std::size(kInvaderAmbushed) == 436 - 400);
static_assert(std::size(kFormerVassalAlliance) == 447 - 436);
static_assert(std::size(kTempleMeeting) == 486 - 447);
// This scene ends at 568 rather than at the next start, 570, leaving 568 and 569 to the deposit
// words, which AppendHistoricalEventWords tests before it searches the scenes.
static_assert(std::size(kFatherSonWar) == 568 - 486);
static_assert(std::size(kBrotherInLawBetrayal) == 648 - 570);
static_assert(std::size(kVassalRevoltAtTemple) == 780 - 648);
static_assert(std::size(kCapturedCastleRenamed) == 792 - 780);
// The last scene stops at 800, the first situation of the rows AppendFamilyAndPowerWords looks up,
// so the two tables meet without a gap.
static_assert(std::size(kRetainerSurnameChange) == 800 - 792);

// A person puts goods of his own into a castle (568) and its lord thanks him
// (569): a plain and a polite form, one text per ordinary speech type.
const int kDepositLines = 2;
// The deposit table has a column for each of speech types 0 through 7; AppendDepositWords appends
// nothing for a type outside that range.
const int kOrdinarySpeechTypes = 8;
const char* const kDepositWords[kDepositLines][2][kOrdinarySpeechTypes] = {
    {
        {
            "少ないがわしの物資を城に入れる。@n遠慮なく使ってくれ。",
            "わたくしの蓄えを城に納めます。@n遠慮せずお使いなさい。",
            "わしの蓄えを城に入れておくぞ。@n遠慮はいらんのじゃ。",
            "わたしの物資を城に入れておくぞ。@n好きに使うがいいさ。",
            "それがしの蓄え、城に納め申す。@n些少なれど役立てられよ。",
            "わたくしの蓄えを城に納めておきますわ。@n使ってくださいね。",
            "…物資だ。城に入れておく。@n使え。",
            "…私の物資だ。城に入れる。@n使ってくれ。",
        },
        {
            "少のうござるが拙者の物資を城に納めまする。@n遠慮なくお使いくだされ。",
            "わたくしの蓄えを城に納めます。@nどうぞお役立てくださいませ。",
            "わしの蓄えを城に納めますじゃ。@nどうかお使いくだされ。",
            "わたしの物資を城に納めます。@n使ってください。",
            "それがしの蓄え、城に納め奉る。@n御用に立てば幸いに存ずる。",
            "わたくしの蓄えを城にお納めしますわ。@nお役に立てば嬉しいですね。",
            "…物資を城に納めます。@nお使いください。",
            "…私の物資です。@n城でお使いください。",
        },
    },
    {
        {
            "おお、すまぬな。@nありがたく使わせてもらうぞ。",
            "ありがとう。@n大事に使わせてもらいます。",
            "ほう、これは助かる。@nありがたいことじゃ。",
            "すまないな。@nありがたく使わせてもらうぞ。",
            "かたじけない。@nその志、無駄にはせぬ。",
            "まあ、うれしいわ。@n大切に使わせてもらいますね。",
            "…すまん。助かる。",
            "…ありがとう。助かる。",
        },
        {
            "これはかたじけない。@nありがたく使わせていただきますぞ。",
            "まことにありがとうございます。@n大切に使わせていただきます。",
            "これはありがたい。@n大事に使わせていただきますじゃ。",
            "すみません。@nありがたく使わせていただきます。",
            "かたじけのうござる。@nそのお志、決して無駄には致しませぬ。",
            "まあ、ありがとうございます。@n大切に使わせていただきますね。",
            "…かたじけない。助かります。",
            "…ありがとうございます。助かります。",
        },
    },
};

// Writes one event line. A fixed head is started before any words so that the text that follows
// appears under it and not under the speaker's name; with no head, the speaker's own name stands.
void AppendEventLine(SpokenLine& line, const EventLine& words) {
    // A line with no before text writes nothing, not even its head or the after text.
    if (words.before == nullptr) return;
    if (words.head != nullptr) StartFigureLine(line, words.head);
    AppendSpokenText(line, words.before);
    switch (words.name) {
        // The address is read from line.address, while the given name comes from the listener
        // entry of the message context through ContextGivenName.
        case listenerAddress: AppendSpokenName(line, line.address); break;
        case listenerGivenName: AppendSpokenName(line, ContextGivenName(contextListener)); break;
        case noName: break;
    }
    // after is appended in every case; for the lines that take no name it is the empty string the
    // helpers set.
    AppendSpokenText(line, words.after);
}

// Appends one of the two deposit texts. index is 0 for the offer or 1 for the thanks, already
// bounded by AppendHistoricalEventWords.
void AppendDepositWords(SpokenLine& line, int index) {
    // Bounds the last index of kDepositWords: a negative speech type or one of 8 and up would read
    // outside the eight columns, so such a speaker appends nothing for these two situations.
    if (line.speechType < 0 || line.speechType >= kOrdinarySpeechTypes) return;
    // The polite row is taken whenever IsPoliteForm holds for the line's level, otherwise the
    // plain row.
    const int form = IsPoliteForm(line.level) ? 1 : 0;
    AppendSpokenText(line, kDepositWords[index][form][line.speechType]);
}

}  // namespace

// Worked example for 461, which lies outside the two deposit situations: against 400 the offset 61
// is not below the count 36, against 436 the offset 25 is not below 11, and against 447 the offset
// 14 is below 39, so kTempleMeeting[14] is written.
void AppendHistoricalEventWords(SpokenLine& line, int situation) {
    // Offset from the first deposit situation. Only offsets 0 and 1 are deposit lines, and because
    // they are tested first, those two numbers never reach the scene search.
    const int deposit = situation - lineDepositOffer;
    if (deposit >= 0 && deposit < kDepositLines) {
        AppendDepositWords(line, deposit);
        return;
    }
    // A situation that falls in no scene range, such as one below 400 or from 800 up, leaves the
    // loop without a match, and the line gets no words from this function.
    for (const EventDialogue& d : kEventDialogues) {
        const int i = situation - d.first;
        // i is the index into the scene's array. The two-sided test keeps it inside the array, and
        // returning at the first match means at most one line is appended per call.
        if (i >= 0 && i < d.count) {
            AppendEventLine(line, d.lines[i]);
            return;
        }
    }
}
