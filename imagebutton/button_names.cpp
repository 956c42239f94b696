/*
 * Defines the prefix that the button reads when it loads its pictures.
 */
#include "imagebutton/button_names.h"

std::string BMPTYPE;
