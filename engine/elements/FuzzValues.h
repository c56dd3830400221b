#pragma once
// The process-wide tolerance values of one calculation.  CToleranceSetup
// writes them at the start of every run, before any element is built; every
// other part of the engine only reads them.

struct CFuzzValues {
    // Coincidence of points, short-element removal, parameter tolerances.
    double m_ElementalFuzz = 0.0;
    // A tenth of m_MainFuzz: straightness and chord tests, merging of split
    // parameters.
    double m_SubFuzz = 0.0;
    // The base tolerance: gaps closed, T-junction reach, sample spacing.
    double m_MainFuzz = 0.0;
    // The automatic tolerance derived from the curve lengths.
    double m_AbsoluteFuzz = 0.0;
    // Step of host-curve sampling and of element discretisation.
    double m_DivCurveLength = 0.0;
    // Step of the polygon rings of closed loops.
    double m_DivPolygonLength = 0.0;
};

extern CFuzzValues g_fuzz;

// Margin and cell size of the point grid: 2 x m_DivCurveLength.
extern double g_gridMargin;
