// The ready-made two-person conversations: one line each between two persons
// standing in the theatre, apart, close together, or a captive kneeling
// before his captor.
#pragma once

// --- dialogue_scenes_screen.cpp ----------------------------------------------
// One line said without a scene: the speaker's line of the situation to the
// listener in a centred message window of the spoken style (2), closed by a
// click, RETURN or 200 frames. Sets the message context's listener itself.
void ShowSpokenLine(int speaker, int listener, int situation);
// One line in the running scene, said from the placed character actor (a
// sceneObjects index) to the listener: the bubble stands 120 pixels over him
// (above 1) or 100 below him, 15 to his left, and stays until the scene
// removes its bubbles; style 0 is the spoken window, 1 the angry one.
// Nothing for a character the scene could not place or a negative situation.
void SayLineInScene(int speaker, int listener, int situation, int actor, int above, int style = 0);
// Which side of the theatre a speaker's bubble takes, read from where the two
// figures of the exchange stand now: 1 (over it) for the one standing right
// of the other, 0 (under it) for the one on the left. A figure who has walked
// past the other speaks from his new side. With no other figure placed he
// speaks over the theatre, as a lone speaker does.
int SpeakerBubbleAbove(int actor, int other);
// All three: a and b are persons (0 the nameless "何某"); lineA is the speech
// situation a says to b and lineB the one b says to a, a negative one
// meaning that person says nothing; background the backdrop number; bFirst
// 1 lets b speak first. Each line waits for a click, RETURN or 200 frames
// and stays on screen until the scene ends. The caller sets any message
// context a line needs besides the listener beforehand.
// a stands left facing right with his epithet, b right; a's bubble below,
// b's above.
void PlayTwoPersonDialogue(int a, int b, int lineA, int lineB, int background, int bFirst);
// The same with the two close together.
void PlayCloseDialogue(int a, int b, int lineA, int lineB, int background, int bFirst);
// a is the captor, standing right with his field set; b the captive,
// kneeling left facing him. a's bubble above, b's below.
void PlayCaptiveDialogue(int a, int b, int lineA, int lineB, int background, int bFirst);
