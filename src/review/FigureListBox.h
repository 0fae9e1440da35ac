#pragma once

#include "FigureLists.h"

class QComboBox;

namespace examtrainer {

// Fills the drop-down of a figure list from a reading of its file: the entries "Fig.n", and as
// edit text the list's caption when the file was read whole, nothing otherwise. Filling from code
// is not a pick: no signal is sent.
void fillFigureListBox(QComboBox* box, FigureList list, const FigureListLoad& load);

// Makes box a figure list: a drop-down whose edit text carries the caption and takes no typing,
// and a click on the caption opens its entries, as a click on its arrow does.
void makeFigureListBox(QComboBox* box);

// The field of the list file that the entry at index opens: the number in its label less one,
// so that every label opens the picture it names. -1 when there is no such entry.
int figureFieldAt(const QComboBox* box, int index);

} // namespace examtrainer
