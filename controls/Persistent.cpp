/*
 * The base Assign refuses every source, with a message that names both classes.
 */
#include "controls/Persistent.h"

#include <stdexcept>
#include <string>

void TPersistent::Assign(const TPersistent& Source) {
    throw std::invalid_argument(std::string(Source.ClassName()) + " を " + ClassName() +
                                " に代入できません");
}
