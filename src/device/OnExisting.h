#pragma once

// What a move or a copy does where its destination is taken already. A server asked to refuse
// answers 412 and changes nothing.
enum class OnExisting {
    Refuse,
    // Only where the user agreed to lose what is there, or nothing refers to it any more.
    Replace,
};
