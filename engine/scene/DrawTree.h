#pragma once
// The tree walk that turns nodes into draw calls; the renderer itself knows no nodes.
namespace bw {

class Node;
class Renderer;

// Draws the tree under `root` in drawing order: visible nodes only, children of negative z
// behind their parent's content, opacity and colour cascading, clipping nodes respected.
void drawTree(Renderer& renderer, Node& root);

}  // namespace bw
