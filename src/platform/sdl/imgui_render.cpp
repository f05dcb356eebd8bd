/*
 * Replays a finished ImGui frame on an SDL renderer, turning its draw commands into clipped
 * batches of indexed triangles read straight from ImGui's buffers.
 */
#include "platform/sdl/imgui_render.h"

void RenderImGuiDrawData(SDL_Renderer* r, ImDrawData* data) {
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    const ImDrawIdx* indices = list->IdxBuffer.Data;
    for (int c = 0; c < list->CmdBuffer.Size; ++c) {
      const ImDrawCmd& cmd = list->CmdBuffer[c];
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a real function, so it must not
        // be called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      const float x1 = cmd.ClipRect.x - data->DisplayPos.x, y1 = cmd.ClipRect.y - data->DisplayPos.y;
      const float x2 = cmd.ClipRect.z - data->DisplayPos.x, y2 = cmd.ClipRect.w - data->DisplayPos.y;
      if (x2 <= x1 || y2 <= y1) continue;
      const SDL_Rect clip{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                          static_cast<int>(y2 - y1)};
      SDL_RenderSetClipRect(r, &clip);
      // The command's indices count from VtxOffset, so the base pointer moves and the vertex count
      // shrinks with it: 1000 vertices at offset 600 leave 400.
      const ImDrawVert* v = vertices + cmd.VtxOffset;
      SDL_RenderGeometryRaw(r, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x, sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(&v->col), sizeof(ImDrawVert), &v->uv.x,
                            sizeof(ImDrawVert), list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                            indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // The clip stays set on the renderer and would otherwise cut off what the caller draws next.
  SDL_RenderSetClipRect(r, nullptr);
}
