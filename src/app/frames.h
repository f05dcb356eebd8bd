// The frames the message loop runs: it picks one each time round.
#pragma once

// A frame of play: the world frames due, then the play screen and the counter.
void GameFrame();

// The game's frame while a game runs, the menu's otherwise.
void RunFrame();
