// Dear ImGui's draw lists onto an SDL renderer, for the game's dialogs and the
// level editor alike.
#pragma once

#include <SDL.h>
#include <imgui.h>

void RenderImGuiDrawData(SDL_Renderer* renderer, ImDrawData* data);
