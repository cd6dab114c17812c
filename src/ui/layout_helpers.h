/*
 * Each helper returns a new layout or box without a parent, so the caller must place it in a
 * widget or another layout, which then owns it.
 */
#pragma once
// Small helpers for the tab layouts: rows and columns of widgets, and a titled frame.

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <initializer_list>

namespace vorn {

inline QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets) row->addWidget(widget);
    // The stretch takes the spare width, so the widgets stay packed at the start of the row.
    if (stretchAtEnd) row->addStretch(1);
    return row;
}

inline QVBoxLayout* Column(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true) {
    auto* column = new QVBoxLayout;
    for (QWidget* widget : widgets) column->addWidget(widget);
    if (stretchAtEnd) column->addStretch(1);
    return column;
}

inline QGroupBox* Frame(const QString& title, QLayout* content) {
    auto* frame = new QGroupBox(title);
    // Moves the widgets in `content` under the frame; `content` must not already be another
    // widget's layout.
    frame->setLayout(content);
    return frame;
}

}  // namespace vorn
