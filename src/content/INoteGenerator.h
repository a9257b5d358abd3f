#pragma once

namespace Quorvale::Data {

// Marks a source of notes.
class INoteGenerator {
public:
    virtual ~INoteGenerator() = default;
};

}  // namespace Quorvale::Data
