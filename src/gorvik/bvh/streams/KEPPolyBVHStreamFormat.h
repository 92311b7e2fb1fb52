#pragma once

/// What the two forms of hierarchy streams have in common.
struct KEPPolyBVHStreamFormat {
    /// How much of a hierarchy is written.
    enum DescentMode : int {
        /// Everything: smart nodes expand as they are met.
        eExpandAll = 0,
        /// The nodes that are already there.
        eBuiltNodesOnly = 1,
        /// Nothing below a smart node.
        eStopAtSmartNodes = 2,
    };

    static constexpr int CurrentVersion = 6;
    /// Readers refuse a hierarchy that is nested deeper.
    static constexpr int MaxDepth = 1000;
};
