#pragma once
// The walks of one tracing pass, each giving what
// CBoundaryNodeGraph::TracePath would give on the graph as it is then.
//
// Every walk of a pass starts at the graph's lowest node, and a step is
// decided by the node it is taken at alone.  So after a walk that ran into a
// cycle away from its start (closed late) and lost only the cycle's edges,
// the next walk takes the old lead-in again step for step.  Where the
// drawing holds many such places along one long boundary (edges drawn
// twice, which the face walk runs round and round), each walk repeats a
// lead-in that grows by a step per place, and the pass becomes quadratic.
// The walker keeps its last walk and the first step taken at each node, and
// resumes after the last step whose nodes have not changed since; the graph
// tells it which nodes changed.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/loops/CBoundaryNodeGraph.h"
#include "engine/loops/COutsideProbe.h"
#include "engine/loops/CTracePath.h"

class CResumableWalk {
public:
    // The graph logs its changes while the walker lives; it must change only
    // through its own operations between walks.
    CResumableWalk(CBoundaryNodeGraph& graph, int mode);
    ~CResumableWalk();
    CResumableWalk(const CResumableWalk&) = delete;
    CResumableWalk& operator=(const CResumableWalk&) = delete;

    // As CBoundaryNodeGraph::TracePath: path, flag and closing entry alike.
    // With outside given, a face walk that is found to go round the outside
    // of its component stops there: outside comes back true, the path
    // empty and closing the walk's first edge, which the pass removes as it
    // would after the whole walk (a clockwise walk keeps no loop).
    int Trace(CTracePath& path, std::uint8_t& closedLate, CKrvBoundaryNode& closing, bool* outside = nullptr);

private:
    using Position = CTracePath::Position;

    void Forget();
    // Cuts the kept walk back to the steps that would be taken again.
    void DropChangedSteps();
    void EraseFrom(Position position);
    bool Start();
    bool Append(Position position, const CKrvBoundaryNode& entry, Position& present);
    // The node whose edges decided the step at position: the start node
    // for the first two, which StartPath chooses there.
    int ChoiceNode(Position position, const CKrvBoundaryNode& entry) const;

    CBoundaryNodeGraph& m_Graph;
    int m_Mode;
    CTracePath m_Walk;
    int m_StartNode = -1;
    std::unordered_map<int, Position> m_FirstStep;
    std::vector<int> m_Changed;
    COutsideProbe m_Probe;
};
