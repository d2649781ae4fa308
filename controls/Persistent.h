#pragma once

// Base of the button's sub-objects that can take over another object's
// contents. Assigning from an object of an unrelated class is an error.
class TPersistent {
public:
    virtual ~TPersistent() = default;

    // Copies what `Source` holds; the base throws std::invalid_argument
    // naming both classes.
    virtual void Assign(const TPersistent& Source);

    virtual const char* ClassName() const = 0;

protected:
    TPersistent() = default;
    TPersistent(const TPersistent&) = default;
    TPersistent& operator=(const TPersistent&) = default;
};
